#!/usr/bin/env python3
"""Writes the small example Becky logs in examples/.

becky-sample1.log and becky-sample2.log are Shift-JIS (code page 932) with
CR LF line ends, as Windows mail programs write them. becky-encodings.log
mixes what real logs hold: subjects and senders in RFC 2047 encoded words,
bodies in ISO-2022-JP, UTF-8 and code page 932.
Run from anywhere: python3 tools/make_examples.py
"""
import base64
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, '..', 'examples')


def mail(headers, body):
    """One mail: header lines, a blank line, the body, the "." terminator."""
    lines = list(headers) + [''] + body.split('\n') + ['.']
    return '\r\n'.join(lines) + '\r\n'


def received(host, date):
    return ('Received: from %s (%s [192.0.2.10]) by mx.example.co.jp '
            '(8.9.3/3.7W) with ESMTP id QAA01234; %s' % (host, host, date))


def write(name, mails):
    data = ''.join(mails).encode('cp932')
    with open(os.path.join(OUT, name), 'wb') as f:
        f.write(data)


SAMPLE1 = [
    mail([received('mail.example.ne.jp', 'Mon, 3 Feb 2003 09:12:40 +0900'),
          'Return-Path: <yamada@example.co.jp>',
          'From: "山田 太郎" <yamada@example.co.jp>',
          'To: dev@example.co.jp',
          'Subject: 定例会議の日程について',
          'Date: Mon, 3 Feb 2003 09:12:34 +0900',
          'Message-Id: <20030203091234.A001@example.co.jp>',
          'X-Mailer: Becky! ver. 2.05.10',
          'MIME-Version: 1.0',
          'Content-Type: text/plain; charset=ISO-2022-JP',
          'Content-Transfer-Encoding: 7bit'],
         '開発チームの皆様\n\n来週の定例会議の日程を決めたいと思います。\n'
         '火曜日か水曜日の午後でご都合をお知らせください。\n\n-- \n山田 太郎'),
    mail(['From: "田中 花子" <tanaka@example.co.jp>',
          'To: dev@example.co.jp',
          'Subject: Re: 定例会議の日程について',
          'Date: Mon, 3 Feb 2003 10:05:02 +0900',
          'Message-Id: <20030203100502.B002@example.co.jp>',
          'In-Reply-To: <20030203091234.A001@example.co.jp>',
          'References: <20030203091234.A001@example.co.jp>',
          'X-Mailer: Becky! ver. 2.05.10',
          'MIME-Version: 1.0'],
         '山田さん\n\n> 火曜日か水曜日の午後でご都合をお知らせください。\n\n'
         '火曜日の午後なら大丈夫です。\n\n田中'),
    mail(['From: "鈴木 一郎" <suzuki@example.co.jp>',
          'Subject: Re: 定例会議の日程について',
          'Date: Mon, 3 Feb 2003 11:30:00 +0900',
          'Message-Id: <20030203113000.C003@example.co.jp>',
          'In-Reply-To: <20030203100502.B002@example.co.jp>',
          'References: <20030203091234.A001@example.co.jp> <20030203100502.B002@example.co.jp>'],
         '鈴木です。\n\n私も火曜日で問題ありません。\n会議室は三階を予約しておきます。'),
    # The sender's clock ran late: this reply is dated before its parent.
    mail(['From: "山田 太郎" <yamada@example.co.jp>',
          'Subject: Re: 定例会議の日程について',
          'Date: Mon, 3 Feb 2003 11:02:10 +0900',
          'Message-Id: <20030203110210.D004@example.co.jp>',
          'In-Reply-To: <20030203113000.C003@example.co.jp>',
          'References: <20030203091234.A001@example.co.jp> <20030203113000.C003@example.co.jp>'],
         '鈴木さん\n\n会議室の予約ありがとうございます。\nでは火曜日十四時からとします。'),
    mail(['From: "佐藤 洋子" <sato@example.co.jp>',
          'Subject: Re: 定例会議の日程について',
          'Date: Mon, 3 Feb 2003 13:45:21 +0900',
          'Message-ID: <20030203134521.E005@example.co.jp>',
          'In-reply-to: <20030203091234.A001@example.co.jp>'],
         '佐藤です。\n\n火曜日は出張のため欠席します。\n議事録を後で送ってください。'),
    mail([received('relay.example.ne.jp', 'Tue, 4 Feb 2003 08:59:59 +0900'),
          'From: "高橋 健" <takahashi@example.ne.jp>',
          'To: yamada@example.co.jp',
          'Subject: 資料送付のお願い',
          'Date: Tue, 4 Feb 2003 08:59:30 +0900',
          'Message-Id: <20030204085930.F006@example.ne.jp>',
          'X-Priority: 3',
          'Content-Type: text/plain; charset=ISO-2022-JP'],
         '山田様\n\nお世話になっております。高橋です。\n'
         '先日の打ち合わせの資料をお送りいただけますでしょうか。\n\nよろしくお願いいたします。'),
    mail(['From: "山田 太郎" <yamada@example.co.jp>',
          'Subject: Re: 資料送付のお願い',
          'Date: Tue, 4 Feb 2003 09:40:00 +0900',
          'Message-Id: <20030204094000.G007@example.co.jp>',
          'In-Reply-To: <20030204085930.F006@example.ne.jp>'],
         '高橋様\n\n資料を添付いたします。\nご確認ください。\n\n山田'),
    # A mail without a subject.
    mail(['From: "中村 誠" <nakamura@example.co.jp>',
          'To: dev@example.co.jp',
          'Date: Wed, 5 Feb 2003 17:20:05 +0900',
          'Message-Id: <20030205172005.H008@example.co.jp>'],
         '件名を書き忘れました。\n明日は休みます。'),
]

SAMPLE2 = [
    mail(['From: 伊藤 恵子 <ito@example.or.jp>',
          'Subject: 新製品の仕様について',
          'Date: Tue, 8 Sep 1998 23:46:48 +0900',
          'Message-Id: <199809082346.AA100@example.or.jp>',
          'X-Mailer: AL-Mail32 Version 1.12',
          'Status:R'],
         '皆様\n\n新製品の仕様書の第一版ができました。\nご意見をお願いします。'),
    mail(['From: 渡辺 次郎 <watanabe@example.or.jp>',
          'Subject: Re: 新製品の仕様について',
          'Date: Wed, 09 Sep 98 09:15:00 JST',
          'Message-Id: <199809090915.BB200@example.or.jp>',
          'References: <199809082346.AA100@example.or.jp>'],
         '伊藤さん\n\n第三章の表示の項目に文字化けがあります。\n.. 以下、詳細です。\n. 画面例も確認しました。'),
    mail(['From: 伊藤 恵子 <ito@example.or.jp>',
          'Subject: Re: 新製品の仕様について',
          'Date: Wed, 9 Sep 1998 12:00:00 +0900',
          'Message-Id: <199809091200.CC300@example.or.jp>',
          'In-Reply-To: <199809090915.BB200@example.or.jp>'],
         '渡辺さん\n\n修正しました。\nX-Check: この行は本文です。'),
    mail(['From: 小林 花子 <kobayashi@example.or.jp>',
          'Subject: Re: 新製品の仕様について',
          'Date: Thu, 10 Sep 1998 08:30:00 +0900',
          'Message-Id: <199809100830.DD400@example.or.jp>',
          'In-Reply-To: <199809091200.CC300@example.or.jp>'],
         '小林です。\n\n修正版を確認しました。問題ありません。'),
    mail(['From: 加藤 健 <kato@example.or.jp>',
          'Subject: Re: 新製品の仕様について',
          'Date: Thu, 10 Sep 1998 10:10:10 +0900',
          'Message-Id: <199809101010.EE500@example.or.jp>',
          'In-Reply-To: <199809100830.DD400@example.or.jp>'],
         '加藤です。\n\n了解しました。試験の予定を立てます。'),
    # A reply whose parent is not in this log.
    mail(['From: 中村 誠 <nakamura@example.or.jp>',
          'Subject: Re: 見積書の件',
          'Date: Fri, 11 Sep 1998 15:00:00 +0900',
          'Message-Id: <199809111500.FF600@example.or.jp>',
          'In-Reply-To: <199808200900.XX999@old.example.or.jp>'],
         '中村です。\n\n見積書を再送します。'),
    mail(['From: 伊藤 恵子 <ito@example.or.jp>',
          'Subject: 来年の予定',
          'Date: Mon, 4 Jan 1999 09:00:00 +0900',
          'Message-Id: <199901040900.GG700@example.or.jp>'],
         '本年もよろしくお願いいたします。'),
]


def b_word(text, charset, codec):
    """One RFC 2047 B-encoded word."""
    return '=?%s?B?%s?=' % (charset, base64.b64encode(text.encode(codec)).decode('ascii'))


def q_word(text, charset, codec):
    """One RFC 2047 Q-encoded word: blanks as underscores."""
    out = []
    for byte in text.encode(codec):
        ch = chr(byte)
        if ch == ' ':
            out.append('_')
        elif ch.isascii() and ch.isalnum():
            out.append(ch)
        else:
            out.append('=%02X' % byte)
    return '=?%s?Q?%s?=' % (charset, ''.join(out))


def raw_mail(headers, body, codec):
    """One mail as bytes: each header either ASCII text or (text, codec);
    the body in codec, line by line (ISO-2022-JP lines each end in ASCII)."""
    out = b''
    for h in headers:
        text, hcodec = h if isinstance(h, tuple) else (h, 'ascii')
        out += text.encode(hcodec) + b'\r\n'
    out += b'\r\n'
    for line in body.split('\n'):
        out += line.encode(codec) + b'\r\n'
    return out + b'.\r\n'


def jis(text):
    return b_word(text, 'ISO-2022-JP', 'iso2022_jp')


ENCODINGS = [
    raw_mail(['From: "%s" <yamada@example.co.jp>' % jis('山田 太郎'),
              'Subject: ' + jis('会議室の予約について'),
              'Date: Mon, 6 Mar 2006 09:00:00 +0900',
              'Message-Id: <20060306090000.A1@example.co.jp>',
              'MIME-Version: 1.0',
              'Content-Type: text/plain; charset=ISO-2022-JP',
              'Content-Transfer-Encoding: 7bit'],
             '皆様\n\n来週の会議室を予約しました。\n第一会議室、十四時からです。\n\n山田', 'iso2022_jp'),
    # Two adjacent words, as a folded subject reads once unfolded; a UTF-8
    # sender and body.
    raw_mail(['From: %s <tanaka@example.co.jp>' % b_word('田中 花子', 'UTF-8', 'utf-8'),
              'Subject: Re: %s %s' % (jis('会議室の'), jis('予約について')),
              'Date: Mon, 6 Mar 2006 10:15:00 +0900',
              'Message-Id: <20060306101500.B2@example.co.jp>',
              'In-Reply-To: <20060306090000.A1@example.co.jp>',
              'Content-Type: text/plain; charset=UTF-8',
              'Content-Transfer-Encoding: 8bit'],
             '山田さん\n\n了解しました。Café で打ち合わせの後に伺います。\n\n田中', 'utf-8'),
    # Plain code page 932 subject, sender and body, as older mailers wrote.
    raw_mail([('From: "鈴木 一郎" <suzuki@example.co.jp>', 'cp932'),
              ('Subject: 【至急】資料の確認', 'cp932'),
              'Date: Tue, 7 Mar 2006 08:30:00 +0900',
              'Message-Id: <20060307083000.C3@example.co.jp>'],
             '資料の①と②を確認してください。\n～以上～', 'cp932'),
    # Q encoding with underscores; address (comment) sender.
    raw_mail(['From: andre@example.fr (%s)' % q_word('André Dupont', 'ISO-8859-1', 'latin-1'),
              'Subject: ' + q_word('Café の予定', 'UTF-8', 'utf-8'),
              'Date: Tue, 7 Mar 2006 17:45:00 +0900',
              'Message-Id: <20060307174500.D4@example.fr>',
              'Content-Type: text/plain; charset=UTF-8'],
             'Bonjour,\n\n金曜日の Café の予定はいかがですか。\n\nAndré', 'utf-8'),
    # A word with a charset nobody knows and a broken one: shown as written.
    raw_mail(['From: Taro Yamada/Sales/Example@Example',
              'Subject: =?X-UNKNOWN?B?GyRCJDMbKEI=?= =?UTF-8?B?5Lu2*?= notice',
              'Date: Wed, 8 Mar 2006 12:00:00 +0900',
              'Message-Id: <20060308120000.E5@example.co.jp>'],
             'Notes からの転送です。', 'cp932'),
    # Shift_JIS and EUC-JP words, the first with a code page 932 character;
    # an ISO-2022-JP body.
    raw_mail(['From: "%s" <sato@example.co.jp>' % b_word('佐藤 洋子', 'EUC-JP', 'euc_jp'),
              'Subject: %s %s' % (b_word('①番の件', 'Shift_JIS', 'cp932'), b_word('(続報)', 'EUC-JP', 'euc_jp')),
              'Date: Thu, 9 Mar 2006 15:20:00 +0900',
              'Message-Id: <20060309152000.F6@example.co.jp>',
              'Content-Type: text/plain; charset=ISO-2022-JP'],
             '続報です。\n\n番号は変わりません。\n以上', 'iso2022_jp'),
]


if __name__ == '__main__':
    write('becky-sample1.log', SAMPLE1)
    write('becky-sample2.log', SAMPLE2)
    with open(os.path.join(OUT, 'becky-encodings.log'), 'wb') as f:
        f.write(b''.join(ENCODINGS))
