#pragma once
// The small block above a mail's text: its sender (name and address),
// recipients (To, Cc), date and subject, each after a bold label, on a
// tinted ground with a rule below that sets it apart from the body. The
// values are the decoded ones of the message layer, shown as plain text;
// long address lists wrap, and a very long one is cut with its whole text
// on hover. The block can be selected and copied. Hidden while no mail is
// shown. The search words' occurrences are marked in the values as in the
// text below, each word by its own rule.
#include <QLabel>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "message/ShownMail.h"
#include "model/SearchWords.h"
#include "model/WordMarks.h"
#include "search/ShownMarks.h"

class MailHeaderView : public QLabel {
    Q_OBJECT
public:
    explicit MailHeaderView(QWidget* parent = nullptr);

    void ShowMail(const message::ShownMail& mail);
    void Clear();
    // The words whose occurrences are marked (as the text pane takes them).
    void SetWords(const std::vector<SearchWord>& words);

    // The shown values (empty while hidden).
    QString Sender() const { return sender_; }
    QString To() const { return to_; }
    QString Cc() const { return cc_; }
    QString Date() const { return date_; }
    QString Subject() const { return subject_; }
    // The number of marked runs in the values shown.
    int MarkedRuns() const { return markedRuns_; }
    // The selection as text (one line per label and per value), as Ctrl+C
    // and the context menu's コピー copy it.
    QString SelectedPlainText() const;

protected:
    // コピー of the selection, then the actions added to the widget (the
    // pane's コピー (メール全体)).
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void Render();
    QString Row(const QString& label, const QString& value);
    // The words' occurrences in a UTF-8 value as byte ranges.
    std::vector<std::pair<std::size_t, std::size_t>> Occurrences(const std::string& value);

    QString sender_, to_, cc_, date_, subject_;
    std::vector<SearchWord> words_;
    WordMarks byteMarks_;
    search::ShownMarks shownMarks_;
    bool shown_ = false;
    int markedRuns_ = 0;
};
