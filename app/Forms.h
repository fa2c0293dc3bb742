#pragma once
// Creates the main window Tavix and then the file list frmFile, a child of
// the main window that is visible at once; and destroys them again.

void CreateForms();
void DestroyForms();
