#!/usr/bin/env python3
"""Writes the two small example Becky logs in examples/.

The logs are Shift-JIS (code page 932) with CR LF line ends, as Windows mail
programs write them. Run from anywhere: python3 tools/make_examples.py
"""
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


if __name__ == '__main__':
    write('becky-sample1.log', SAMPLE1)
    write('becky-sample2.log', SAMPLE2)
