#!/usr/bin/env python3
"""Writes examples/becky-search.log: a Becky log for the search that finds
words as they are shown.

Made with Python's email package, one thread per place a word can stand in:
an ISO-2022-JP body, a base64 UTF-8 body (with half-width katakana and
full-width Latin letters), a quoted-printable body (Latin-1 umlauts), an
EUC-JP body, an RFC 2047 subject, an encoded sender name, To and Cc, an
attachment name in RFC 2231, an HTML-only mail, and a body whose words stand
on two lines. The last thread has a reply that alone holds its word. Each
mail's Message-Id names what it holds, so the tests tell hits apart by it.
Run from anywhere: python3 tools/make_search_example.py
"""
import os
from email.header import Header
from email.mime.application import MIMEApplication
from email.mime.multipart import MIMEMultipart
from email.mime.text import MIMEText

from make_mime_example import as_bytes, jis

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, '..', 'examples', 'becky-search.log')


def plain(body, charset):
    if charset == 'iso-2022-jp':
        msg = MIMEText('', 'plain')
        msg.set_payload(jis(body))
        msg.replace_header('Content-Type', 'text/plain; charset="ISO-2022-JP"')
        msg.replace_header('Content-Transfer-Encoding', '7bit')
        return msg
    if charset == 'euc-jp':
        msg = MIMEText('', 'plain')
        msg.set_payload(body.encode('euc-jp'))
        msg.replace_header('Content-Type', 'text/plain; charset="EUC-JP"')
        msg.replace_header('Content-Transfer-Encoding', '8bit')
        return msg
    # Python writes UTF-8 in base64 and Latin-1 in quoted-printable.
    return MIMEText(body, 'plain', charset)


def head(msg, n, ident, subject='Notice', sender='info@example.jp', to='staff@example.jp', cc=None):
    msg['From'] = sender
    msg['To'] = to
    if cc:
        msg['Cc'] = cc
    msg['Subject'] = subject
    msg['Date'] = 'Mon, %02d Apr 2012 09:00:00 +0900' % n
    msg['Message-Id'] = '<%s@example.jp>' % ident
    return msg


def mails():
    out = []
    out.append(head(plain('お疲れ様です。\n議事録を送ります。\n', 'iso-2022-jp'), 1, 'jis-body'))
    out.append(head(plain('ｼｽﾃﾑ更新のお知らせ\nＰＯＳ端末は停止します。\n', 'utf-8'), 2, 'base64-body'))
    out.append(head(plain('Die Äpfel sind da.\nGrüße\n', 'iso-8859-1'), 3, 'qp-body'))
    out.append(head(plain('経費精算の締切は金曜です。\n', 'euc-jp'), 4, 'euc-body'))
    out.append(head(plain('see subject\n', 'us-ascii'), 5, 'encoded-subject',
                    subject=Header('四半期報告の件', 'iso-2022-jp').encode(maxlinelen=998)))
    out.append(head(plain('hello\n', 'us-ascii'), 6, 'sender',
                    sender='%s <hanako.sato@example.jp>' % Header('佐藤 花子', 'utf-8').encode(maxlinelen=998)))
    out.append(head(plain('hello\n', 'us-ascii'), 7, 'to-cc',
                    to='%s <eigyo@example.jp>' % Header('営業部', 'iso-2022-jp').encode(maxlinelen=998),
                    cc='kaikei@example.jp'))
    outer = MIMEMultipart('mixed', boundary='=_search_0408')
    outer.attach(plain('attached\n', 'us-ascii'))
    part = MIMEApplication(b'PK\x03\x04 example', 'octet-stream')
    part.add_header('Content-Disposition', 'attachment', filename=('utf-8', '', '見積書.xlsx'))
    outer.attach(part)
    out.append(head(outer, 8, 'attachment'))
    html = MIMEText('<html><body><p>懇親会の<b>お知らせ</b></p></body></html>', 'html', 'utf-8')
    out.append(head(html, 9, 'html-only'))
    out.append(head(plain('改行を\nまたぐ言葉\n', 'utf-8'), 10, 'line-break'))
    out.append(head(plain('first mail of the thread\n', 'us-ascii'), 11, 'thread-top', subject='Plan'))
    reply = head(plain('返信だけが納品書に触れる\n', 'utf-8'), 12, 'thread-reply', subject='Re: Plan')
    reply['In-Reply-To'] = '<thread-top@example.jp>'
    out.append(reply)
    return out


def main():
    with open(OUT, 'wb') as f:
        for m in mails():
            f.write(as_bytes(m))


if __name__ == '__main__':
    main()
