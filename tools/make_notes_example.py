#!/usr/bin/env python3
"""Writes examples/notes-sample.txt: a small Notes structured-text export.

Shift-JIS (code page 932) text with CR LF line ends, as a Notes client on
Windows writes it: a form-feed line, then per document its items, the
"$Revisions:" item, the body and a form-feed line. Message ids and reply
links stand inside "$AdditionalHeaders:", whose header lines are separated
by NUL bytes. Run from anywhere: python3 tools/make_notes_example.py
"""
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "examples", "notes-sample.txt")

FF = "\f"

# (message id, parent id or None, id header spelling, reply header spelling,
#  subject, posted date, sender, body lines)
DOCUMENTS = [
    ("19980908101500.A001@mail.example.co.jp", None, "Message-Id", "In-Reply-To",
     "会議の日程について", "98/09/08 10:15:00", "山田 太郎 <yamada@example.co.jp>",
     ["各位", "", "来週の定例会議の日程を決めたいと思います。",
      "ご都合の悪い日をお知らせください。", "", "山田"]),
    ("19980908110213.B002@mail.example.co.jp", "19980908101500.A001@mail.example.co.jp",
     "Message-Id", "In-Reply-To",
     "Re: 会議の日程について", "98/09/08 11:02:13", "鈴木 花子 <suzuki@example.co.jp>",
     ["山田さん", "", "水曜日の午後は外出の予定があります。", "それ以外でしたら大丈夫です。",
      "", "> 来週の定例会議の日程を決めたいと思います。", "", "鈴木"]),
    ("19980909093044.C003@mail.example.co.jp", "19980908110213.B002@mail.example.co.jp",
     "Message-ID", "In-Reply-To",
     "Re: Re: 会議の日程について", "98/09/09 09:30:44", "山田 太郎 <yamada@example.co.jp>",
     ["鈴木さん", "", "了解しました。木曜日の十時からにします。", "ソフト開発部の会議室を予約しておきます。",
      "", "山田"]),
    ("19980908153000.D004@mail.example.co.jp", "19980908101500.A001@mail.example.co.jp",
     "message-id", "in-reply-to",
     "Re: 会議の日程について", "98/09/08 15:30:00", "佐藤 一郎 <sato@example.co.jp>",
     ["山田さん", "", "私はいつでも構いません。", "議事録は私が担当します。", "", "佐藤"]),
    ("20030110140000.E005@mail.example.co.jp", None, "Message-ID", "In-Reply-To",
     "新製品の資料送付", "2003/01/10 14:00:00", "高橋 恵子 <takahashi@example.co.jp>",
     ["営業部の皆様", "", "新製品の資料をお送りします。", "表示の文字化けがあればご連絡ください。",
      "", "高橋"]),
    ("20030111090512.F006@mail.example.co.jp", "20030110140000.E005@mail.example.co.jp",
     "MESSAGE-ID", "IN-REPLY-TO",
     "Re: 新製品の資料送付", "03/01/11 09:05:12", "伊藤 健 <ito@example.co.jp>",
     ["高橋さん", "", "資料を受け取りました。ありがとうございます。", "Tavix で確認しました。",
      "", "伊藤"]),
    ("19991231235959.G007@mail.example.co.jp", None, "Message-Id", "In-Reply-To",
     "年末のサーバ停止のお知らせ", "99/12/31 23:59:59", "システム管理者 <admin@example.co.jp>",
     ["各位", "", "年末年始はサーバを停止します。", "ご不便をおかけしますがよろしくお願いします。"]),
]


def document(msgid, parent, id_name, reply_name, subject, date, sender, body):
    headers = [
        "Received: from mail.example.co.jp by notes.example.co.jp",
        f"{id_name}: <{msgid}>",
    ]
    if parent:
        headers.append(f"{reply_name}: <{parent}>")
    headers.append("X-Mailer: Example Mail 1.0")
    lines = [
        "$AdditionalHeaders:  " + "\0".join(headers),
        "Subject:  " + subject,
        "PostedDate:  " + date,
        "From:  " + sender,
        "SendTo:  eigyo@example.co.jp",
        "BlindCopyTo:  archive@example.co.jp",
        "Categories:  ",
        "$UpdatedBy:  CN=Notes Server/O=Example",
        "$Revisions:  " + date,
    ]
    lines += body
    lines.append(FF)
    return lines


def main():
    lines = [FF]
    for doc in DOCUMENTS:
        lines += document(*doc)
    text = "".join(line + "\r\n" for line in lines)
    with open(OUT, "wb") as f:
        f.write(text.encode("cp932"))


if __name__ == "__main__":
    main()
