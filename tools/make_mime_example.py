#!/usr/bin/env python3
"""Writes examples/becky-mime.log: a Becky log of MIME mail as mailers send it.

Made with Python's email package: a multipart Japanese mail (ISO-2022-JP text
with circled digits and a full-width tilde, which only the Windows form of
the charset holds) with an HTML alternative and a PDF attachment named in
RFC 2231; a reply in base64 UTF-8 with an encoded-word sender; an HTML-only
newsletter; a Latin-1 quoted-printable mail; a forward carrying the first
mail as message/rfc822; and a Big5 mail. Every mail ends with the "." line.
Run from anywhere: python3 tools/make_mime_example.py
"""
import os
from email import policy
from email.message import EmailMessage
from email.mime.application import MIMEApplication
from email.mime.message import MIMEMessage
from email.mime.multipart import MIMEMultipart
from email.mime.text import MIMEText
from email.header import Header

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, '..', 'examples', 'becky-mime.log')


def jis(text):
    """ISO-2022-JP as Windows mailers write it: code page 932 rows in JIS."""
    out = bytearray()
    kanji = False
    for ch in text:
        b = ch.encode('cp932')
        if len(b) == 1:
            if kanji:
                out += b'\x1b(B'
                kanji = False
            out += b
            continue
        s1, s2 = b
        # Shift_JIS to JIS X 0208 row and cell.
        s1 = s1 - (0x70 if s1 <= 0x9F else 0xB0)
        s1 = s1 * 2
        if s2 >= 0x9F:
            s2 -= 0x7E
        else:
            s1 -= 1
            s2 -= 0x1F if s2 < 0x80 else 0x20
        if not kanji:
            out += b'\x1b$B'
            kanji = True
        out += bytes([s1, s2])
    if kanji:
        out += b'\x1b(B'
    return bytes(out)


def as_bytes(msg):
    """The mail with its From line first (a Becky log is recognised by it),
    CR LF line ends and the "." line after it."""
    data = msg.as_bytes(policy=policy.compat32.clone(linesep='\r\n', max_line_length=0))
    head, _, body = data.partition(b'\r\n\r\n')
    lines = head.split(b'\r\n')
    fields, field = [], []
    for line in lines:
        if line[:1] in (b' ', b'\t') and field:
            field.append(line)
        else:
            if field:
                fields.append(field)
            field = [line]
    fields.append(field)
    fields.sort(key=lambda f: not f[0].startswith(b'From:'))
    head = b'\r\n'.join(b'\r\n'.join(f) for f in fields)
    return head + b'\r\n\r\n' + body.rstrip(b'\r\n') + b'\r\n.\r\n'


def first_mail():
    outer = MIMEMultipart('mixed', boundary='=_mixed_0310')
    outer['From'] = '%s <yamada@example.co.jp>' % Header('山田 太郎', 'iso-2022-jp').encode(maxlinelen=998)
    outer['To'] = 'dev@example.co.jp, %s <suzuki@example.co.jp>' % Header('鈴木', 'utf-8').encode(maxlinelen=998)
    outer['Cc'] = 'tanaka@example.co.jp'
    outer['Subject'] = Header('来期の計画書（案）をお送りします', 'iso-2022-jp').encode(maxlinelen=998)
    outer['Date'] = 'Mon, 10 Mar 2008 09:30:00 +0900'
    outer['Message-Id'] = '<20080310093000.M001@example.co.jp>'
    alt = MIMEMultipart('alternative', boundary='=_alt_0310')
    text = ('開発チームの皆様\r\n\r\n来期の計画書の案を添付します。\r\n'
            '① 日程：４月～６月\r\n② 予算：別紙のとおり\r\n\r\nご意見をお願いします。\r\n山田\r\n')
    plain = MIMEText('', 'plain')
    plain.set_payload(jis(text))
    plain.replace_header('Content-Type', 'text/plain; charset="ISO-2022-JP"')
    plain.replace_header('Content-Transfer-Encoding', '7bit')
    alt.attach(plain)
    alt.attach(MIMEText('<p>開発チームの皆様</p><p>計画書の案を添付します。</p>', 'html', 'utf-8'))
    outer.attach(alt)
    pdf = MIMEApplication(b'%PDF-1.4\n% example attachment\n' + bytes(range(256)) * 8, 'pdf')
    pdf.add_header('Content-Disposition', 'attachment', filename=('utf-8', '', '計画書（案）.pdf'))
    outer.attach(pdf)
    return outer


def reply_mail():
    msg = MIMEText('山田さん\n\n計画書を拝見しました。\n② の予算について相談させてください。\n\n鈴木\n',
                   'plain', 'utf-8')
    msg['From'] = '=?UTF-8?B?6Yi05pyoIOS4gOmDjg==?= <suzuki@example.co.jp>'
    msg['To'] = 'yamada@example.co.jp'
    msg['Subject'] = Header('Re: 来期の計画書（案）をお送りします', 'utf-8').encode(maxlinelen=998)
    msg['Date'] = 'Mon, 10 Mar 2008 11:02:00 +0900'
    msg['Message-Id'] = '<20080310110200.M002@example.co.jp>'
    msg['In-Reply-To'] = '<20080310093000.M001@example.co.jp>'
    msg['References'] = '<20080310093000.M001@example.co.jp>'
    return msg


def html_mail():
    html = ('<html><head><style>p {color: red}</style></head><body>'
            '<h1>社内報 3月号</h1><p>今月の話題:</p><ul><li>新しい会議室</li><li>健康診断の日程</li></ul>'
            '<p>詳しくは&nbsp;<a href="http://intranet.example.co.jp/">社内サイト</a>&nbsp;へ。</p>'
            '</body></html>')
    msg = MIMEText(html, 'html', 'utf-8')
    msg['From'] = 'news@example.co.jp'
    msg['To'] = 'all@example.co.jp'
    msg['Subject'] = Header('社内報 3月号', 'utf-8').encode(maxlinelen=998)
    msg['Date'] = 'Tue, 11 Mar 2008 08:00:00 +0900'
    msg['Message-Id'] = '<20080311080000.N001@example.co.jp>'
    return msg


def latin1_mail():
    msg = MIMEText('Bonjour,\n\nle café est prêt à côté de la salle de réunion.\n\nÉlodie\n', 'plain', 'iso-8859-1')
    msg['From'] = '=?iso-8859-1?Q?=C9lodie?= <elodie@example.fr>'
    msg['To'] = 'dev@example.co.jp'
    msg['Subject'] = '=?iso-8859-1?Q?Caf=E9?='
    msg['Date'] = 'Wed, 12 Mar 2008 10:00:00 +0100'
    msg['Message-Id'] = '<20080312100000.F001@example.fr>'
    return msg


def forward_mail(original):
    outer = MIMEMultipart('mixed', boundary='=_fwd_0313')
    outer['From'] = 'tanaka@example.co.jp'
    outer['To'] = 'sato@example.co.jp'
    outer['Subject'] = Header('Fwd: 来期の計画書（案）をお送りします', 'utf-8').encode(maxlinelen=998)
    outer['Date'] = 'Thu, 13 Mar 2008 15:20:00 +0900'
    outer['Message-Id'] = '<20080313152000.T001@example.co.jp>'
    outer.attach(MIMEText('佐藤さん\n\n参考までに転送します。\n田中\n', 'plain', 'utf-8'))
    outer.attach(MIMEMessage(original))
    return outer


def big5_mail():
    msg = MIMEText('', 'plain')
    msg.set_payload('您好，附件是報價單。\n'.encode('big5'))
    msg.replace_header('Content-Type', 'text/plain; charset="big5"')
    msg.replace_header('Content-Transfer-Encoding', '8bit')
    msg['From'] = 'chen@example.com.tw'
    msg['To'] = 'dev@example.co.jp'
    msg['Subject'] = '=?big5?B?s/i7+bPm?='
    msg['Date'] = 'Fri, 14 Mar 2008 09:00:00 +0800'
    msg['Message-Id'] = '<20080314090000.C001@example.com.tw>'
    return msg


def main():
    first = first_mail()
    mails = [first, reply_mail(), html_mail(), latin1_mail(), forward_mail(first_mail()), big5_mail()]
    with open(OUT, 'wb') as f:
        for m in mails:
            f.write(as_bytes(m))


if __name__ == '__main__':
    main()
