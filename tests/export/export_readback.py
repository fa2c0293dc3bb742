#!/usr/bin/env python3
"""tavix-cli export read back by Python's own readers.

The mbox must give, message by message, the stored bytes of each mail
(tavix-cli source) without the terminator line, with LF line ends and with
the one '>' of mboxrd quoting taken off again; the CSV must read as the
expected columns; the .eml files must hold the stored bytes with CR LF.
Usage: export_readback.py TAVIX_CLI
"""
import csv
import mailbox
import os
import re
import subprocess
import sys
import tempfile

CLI = sys.argv[1]

# A Becky log: a Japanese MIME mail with an attachment, lines that look like
# mbox separators, a "." stuffed line, CR LF and LF mails, a reply.
MAILS = [
    b"From: b@example.jp\nTo: a@example.jp\nSubject: Re: x\nDate: Tue, 4 Feb 2003 09:12:34 +0900\n"
    b"Message-Id: <2@x>\nIn-Reply-To: <1@x>\n\nreply\nFrom the start\n>From quoted\n>>From twice\n"
    b"From\n..stuffed\n\n.\n",
    b"From: =?ISO-2022-JP?B?GyRCOzNFRBsoQg==?= <yamada@example.jp>\r\n"
    b"To: a@example.jp, c@example.jp\r\nSubject: =?UTF-8?B?6LOH5paZ?=, \"quoted\"\r\n"
    b"Date: Mon, 3 Feb 2003 09:12:34 +0900\r\nMessage-Id: <1@x>\r\n"
    b"MIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=\"m\"\r\n\r\n"
    b"--m\r\nContent-Type: text/plain; charset=ISO-2022-JP\r\n\r\n\x1b$B$h$m$7$/\x1b(B\r\nFrom Tokyo\r\n"
    b"--m\r\nContent-Type: application/pdf; name=\"a.pdf\"\r\nContent-Transfer-Encoding: base64\r\n\r\n"
    b"JVBERi0=\r\n--m--\r\n.\r\n",
    b"From: c@example.jp\nSubject: other\nDate: Wed, 5 Feb 2003 10:00:00 +0900\nMessage-Id: <3@x>\n\nlast\n.\n",
]

failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL:", what, file=sys.stderr)


def run(*args):
    r = subprocess.run([CLI, *args], stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    check(r.returncode == 0, "tavix-cli %s: exit %d: %s" % (" ".join(args), r.returncode, r.stderr))
    return r.stdout


def stored(path, n):
    """The n-th mail's bytes as stored, without the terminator line, LF ends."""
    data = run("source", path, str(n))
    data = data.replace(b"\r\n", b"\n")
    check(data.endswith(b"\n.\n"), "mail %d ends with its '.' line" % n)
    return data[: -len(b".\n")]


with tempfile.TemporaryDirectory() as tmp:
    log = os.path.join(tmp, "a.log")
    with open(log, "wb") as f:
        f.write(b"".join(MAILS))
    count = len(run("mails", log).splitlines())
    check(count == 3, "three mails in the log, not %d" % count)
    expected = [stored(log, n) for n in range(1, count + 1)]

    # mbox, every mail
    box_path = os.path.join(tmp, "out.mbox")
    run("export", "--mbox", box_path, log)
    box = mailbox.mbox(box_path, create=False)
    keys = box.keys()
    check(len(keys) == count, "mbox holds %d messages, not %d" % (len(keys), count))
    for i, key in enumerate(keys):
        raw = box.get_bytes(key)
        unquoted = re.sub(rb"(?m)^>(>*From )", rb"\1", raw)
        check(unquoted == expected[i], "mbox message %d: %r != %r" % (i + 1, unquoted, expected[i]))
        check(not re.search(rb"(?m)^From ", raw), "mbox message %d has an unquoted From line" % (i + 1))
    froms = [box.get_message(k).get_from() for k in keys]
    check(froms[0].startswith("yamada@example.jp Mon Feb  3 09:12:34 2003"), "From line: %r" % froms[0])
    # the decoded subject as a mail library reads it
    subj = str(box.get_message(keys[0])["Subject"])
    check("6LOH5paZ" in subj, "subject header kept as stored: %r" % subj)

    # CSV of the hit threads of a search (thread of mails 1 and 2)
    csv_path = os.path.join(tmp, "out.csv")
    run("export", "--csv", csv_path, "--new", "reply", log)
    with open(csv_path, "rb") as f:
        check(f.read(3) == b"\xef\xbb\xbf", "CSV starts with a BOM")
    with open(csv_path, newline="", encoding="utf-8-sig") as f:
        rows = list(csv.reader(f))
    check(rows[0] == ["ログファイル", "スレッド番号", "深さ", "日付", "差出人", "宛先", "件名", "添付ファイル"],
          "CSV head: %r" % rows[0])
    check(rows[1:] == [
        [log, "1", "0", "2003/02/03 09:12:34", "山田 <yamada@example.jp>", "a@example.jp, c@example.jp",
         '資料, "quoted"', "a.pdf"],
        [log, "1", "1", "2003/02/04 09:12:34", "b@example.jp", "a@example.jp", "Re: x", ""],
    ], "CSV rows: %r" % rows[1:])

    # .eml files
    eml_dir = os.path.join(tmp, "eml")
    os.mkdir(eml_dir)
    run("export", "--eml", eml_dir, log)
    names = sorted(os.listdir(eml_dir))
    check(names == ["20030203-091234_資料, _quoted_.eml", "20030204-091234_Re_ x.eml",
                    "20030205-100000_other.eml"], "eml names: %r" % names)
    for name, want in zip(names, expected):
        with open(os.path.join(eml_dir, name), "rb") as f:
            data = f.read()
        check(data == want.replace(b"\n", b"\r\n"), "eml %s: %r" % (name, data))

if failures:
    sys.exit(1)
print("export read back: ok")
