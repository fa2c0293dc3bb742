#pragma once
// The container of one parsed log. The readers (becky, note) derive from it
// and override Read; thread building and the word search work on its lists.
#include <list>
#include <set>
#include <string>

#include "model/MailLoginfo.h"

// Search modes of mailcut::Serch.
constexpr int SerchAnd = 0;
constexpr int SerchOr = 1;
constexpr int SerchNew = 2;

class mailcut {
public:
    mailcut();
    virtual ~mailcut();

    mailcut(const mailcut&) = delete;
    mailcut& operator=(const mailcut&) = delete;

    // Appends the file's mails to Mails in file order. Returns false only when
    // the file cannot be opened, and then appends nothing.
    virtual bool Read(std::string fileName) = 0;

    // Sorts Mails by date and moves every reply below the mail it answers;
    // sets Depth and ThreadNo. Called once, after a successful Read with mails.
    bool MakeThread();
    // Numbers the threads of the final list (last step of MakeThread).
    bool NumberThreads();

    // Word search over whole threads. The word is folded in place (A-Z to
    // a-z). Returns the size of Hits afterwards.
    int Serch(char* word, int mode);

    std::string StartMarker;        // "START FILE READ TAVIX"
    std::list<MailLoginfo> Mails;   // records never move in memory
    std::set<int> Hits;             // ThreadNo of every hit thread
};
