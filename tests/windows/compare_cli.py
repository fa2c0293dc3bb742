#!/usr/bin/env python3
"""Runs the Linux tavix-cli and the Windows one (under Wine) on the same logs
and arguments and compares their answers: standard output and exit code
byte for byte, standard error line by line up to the system's error text
(the part after a line's last ": " may differ).

  compare_cli.py --linux build/app/cli/tavix-cli \
                 --windows build-win/app/cli/tavix-cli.exe \
                 --wine tools/wine-run.sh [--gen build/bench/tavix-gen] \
                 --examples examples --work DIR

The logs: the examples; generated Becky and Notes logs (with --gen) with
CR LF and with LF line ends; and small logs made here: byte 26 inside a log,
long lines, id cycles, Japanese subjects with the variant characters, a
Japanese file name in a Japanese folder. Both programs run in DIR with
relative paths, so paths in messages are the same text.
"""
import argparse
import os
import shutil
import subprocess
import sys


def becky_mail(number, mail_id, in_reply_to=b"", subject=b"mail", body=b"", nl=b"\r\n"):
    day, rest = 1 + number // 86400, number % 86400
    date = b"Date: Mon, %02d Feb 2003 %02d:%02d:%02d +0900" % (day, rest // 3600, rest // 60 % 60, rest % 60)
    lines = [b"From: user@example.com", date, b"Subject: " + subject, b"Message-Id: <" + mail_id + b">"]
    if in_reply_to:
        lines.append(b"In-Reply-To: <" + in_reply_to + b">")
    lines += [b"", body or b"body of " + mail_id, b"."]
    return nl.join(lines) + nl


def sjis(text):
    return text.encode("cp932")


def make_logs(work, examples, gen):
    """Writes the logs into work; returns their relative paths."""
    logs = []

    def put(name, data):
        path = os.path.join(work, name)
        os.makedirs(os.path.dirname(path) or work, exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
        logs.append(name)

    for name in sorted(os.listdir(examples)):
        with open(os.path.join(examples, name), "rb") as f:
            put(name, f.read())

    if gen:
        for kind, count, seed in (("becky", 300, 11), ("notes", 200, 12)):
            name = "gen-%s-crlf.log" % kind
            subprocess.run([gen, kind, str(count), str(seed), os.path.join(work, name)], check=True)
            logs.append(name)
            with open(os.path.join(work, name), "rb") as f:
                put("gen-%s-lf.log" % kind, f.read().replace(b"\r\n", b"\n"))

    # Japanese subjects, the variants among them: 〜 (0x8160), － (0x817C),
    # ― (0x815C), ∥ (0x8161), ￠￡￢ (0x8191 0x8192 0x81CA).
    subjects = ["表示テスト〜確認", "予定－変更", "件名―その他", "並列∥記号", "価格￠￡￢", "ｱﾝｹｰﾄ", "ソース表"]
    text = b"".join(becky_mail(i, b"j%d@x" % i, b"j0@x" if i else b"", sjis(s), sjis("本文 " + s))
                    for i, s in enumerate(subjects))
    put("受信箱/日本語ログ.log", text)
    put("japanese-lf.log", text.replace(b"\r\n", b"\n"))

    # Byte 26 ends the log: the mails after it are never read.
    put("byte26.log", becky_mail(0, b"a@x") + becky_mail(1, b"b@x", b"a@x") + b"\x1a" +
        becky_mail(2, b"c@x", b"a@x"))
    put("byte26-notes.log", open(os.path.join(examples, "notes-sample.txt"), "rb").read()[:2000] + b"\x1a\r\n")

    # Long lines: a 5000-byte subject, a 3 MB body line, a 70,000-byte header.
    put("long-lines.log", becky_mail(0, b"l0@x", b"", b"S" * 5000, b"b" * (3 << 20)) +
        becky_mail(1, b"l1@x", b"l0@x", b"x-header", b"X-Long: " + b"h" * 70000 + b"\r\n\r\nbody") +
        becky_mail(2, b"l2@x", b"l1@x", b"long " * 1000))

    # Id cycles: two mails answering each other, a mail answering itself, a
    # ring of three, and a reply to the ring.
    put("cycles.log", b"".join([
        becky_mail(0, b"a@x", b"b@x"), becky_mail(1, b"b@x", b"a@x"), becky_mail(2, b"self@x", b"self@x"),
        becky_mail(3, b"r1@x", b"r3@x"), becky_mail(4, b"r2@x", b"r1@x"), becky_mail(5, b"r3@x", b"r2@x"),
        becky_mail(6, b"late@x", b"r2@x", b"Re: ring"), becky_mail(7, b"a@x", b"late@x", b"same id again"),
    ]))

    # Neither format, empty, a log without mails.
    put("plain.txt", b"just text\r\nno log here\r\n")
    put("empty.log", b"")
    put("terminator-only.log", b".\r\nFrom nobody\r\n")
    return logs


def command_lines(logs):
    # The top-level --help lists the build's commands (show and export need
    # the message layer, which the Windows build lacks), so it is left out.
    runs = [[], ["nonsense"], ["type", "--help"], ["search"], ["search", "--new"],
            ["search", "--new", "", "x"], ["tree", "a", "b"], ["mails", "--bad", "x"],
            ["source", "a"], ["source", "--help"]]
    for log in logs:
        for command in ("type", "tree", "mails"):
            runs.append([command, log])
        runs.append(["source", log, "1"])
    words = ["mail", "MAIL", "body", "表示", "〜", "～", "−", "－", "—", "―", "‖", "∥", "¢£¬", "ｱﾝｹｰﾄ", "ソース",
             "本文", "\U0001F600", "a\u00a5", "From", "HHHH", "ring"]
    every_log = [log for log in logs if not log.endswith(("plain.txt", "empty.log"))]
    for word in words:
        runs.append(["search", "--new", word, "--"] + every_log)
    runs += [
        ["search", "--new", "表示", "--or", "予定", "--and", "－", "受信箱/日本語ログ.log", "japanese-lf.log"],
        ["search", "--new=mail", "--and=body of b", "byte26.log", "cycles.log"],
        ["search", "--or", "ring", "cycles.log", "cycles.log", "missing.log", "plain.txt", "empty.log"],
        ["search", "--new", "x", "受信箱"],
        ["type", "missing.log"], ["tree", "受信箱"], ["mails", "plain.txt"], ["tree", "empty.log"],
        ["tree", "terminator-only.log"], ["type", "受信箱/日本語ログ.log"],
    ]
    return runs


def comparable_stderr(text):
    """The lines of standard error, each cut at its last ": " (the system's
    error text after it may be worded differently)."""
    lines = []
    for line in text.split(b"\n"):
        cut = line.rfind(b": ")
        lines.append(line if cut < 0 else line[:cut])
    return lines


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--linux", required=True)
    ap.add_argument("--windows", required=True)
    ap.add_argument("--wine", required=True)
    ap.add_argument("--gen")
    ap.add_argument("--examples", required=True)
    ap.add_argument("--work", required=True)
    args = ap.parse_args()

    linux = os.path.abspath(args.linux)
    windows = [os.path.abspath(args.wine), os.path.abspath(args.windows)]
    gen = os.path.abspath(args.gen) if args.gen else None
    work = os.path.abspath(args.work)
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    env = dict(os.environ, LC_ALL="C.UTF-8")

    logs = make_logs(work, os.path.abspath(args.examples), gen)
    failures = 0
    runs = command_lines(logs)
    for argv in runs:
        encoded = [a.encode("utf-8") for a in argv]
        a = subprocess.run([linux] + encoded, cwd=work, env=env, capture_output=True)
        b = subprocess.run(windows + encoded, cwd=work, env=env, capture_output=True)
        problems = []
        if a.returncode != b.returncode:
            problems.append("exit code %d on Linux, %d on Windows" % (a.returncode, b.returncode))
        if a.stdout != b.stdout:
            at = next((i for i, (x, y) in enumerate(zip(a.stdout, b.stdout)) if x != y),
                      min(len(a.stdout), len(b.stdout)))
            problems.append("stdout differs at byte %d (%d bytes on Linux, %d on Windows): %r / %r" % (
                at, len(a.stdout), len(b.stdout), a.stdout[at:at + 40], b.stdout[at:at + 40]))
        if comparable_stderr(a.stderr) != comparable_stderr(b.stderr):
            problems.append("stderr differs:\n  Linux:   %r\n  Windows: %r" % (a.stderr[:400], b.stderr[:400]))
        if problems:
            failures += 1
            print("FAIL tavix-cli %s" % " ".join(argv))
            for p in problems:
                print("  " + p)
    print("%d of %d tavix-cli runs gave the same answers on Linux and Windows (%d logs)" % (
        len(runs) - failures, len(runs), len(logs)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
