/*
 * Goes through view(), so a long text prints with its stored length.
 */
#include "model/MailText.h"

#include <ostream>

std::ostream& operator<<(std::ostream& out, const MailText& text)
{
    return out << text.view();
}
