#!/usr/bin/env python3
"""An area filed by importer from a packet, written by areaexport, and read
back with Python's own mail packages: the number of messages, every header,
and every byte of every body after decoding."""

import datetime
import email
import email.policy
import email.utils
import mailbox
import os
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import unicodedata
import unittest

BIN = os.path.abspath(os.environ.get("MB_BIN_DIR", ""))

# The pictures of the control codes, as the console shows them; the other
# bytes are code page 437 as Python's codec knows it.
PICTURES = dict(zip(list(range(1, 32)) + [127],
                    "☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼⌂"))


def stored_text(data: bytes) -> str:
    return "".join(" " if b == 0 else PICTURES.get(b) or bytes([b]).decode("cp437")
                   for b in data)


def body_text(data: bytes) -> str:
    return "".join("\t" if b == 9 else stored_text(bytes([b])) for b in data)


def plain_form(name: str) -> str:
    """Accents off the letters that have a plain form, compatibility forms plain."""
    return "".join(c for c in unicodedata.normalize("NFKD", name) if not unicodedata.combining(c))


def address_of(name: str) -> str:
    """The address, or a pattern of it where the name has no plain letters."""
    local = ".".join(re.findall(r"[A-Za-z0-9]+", plain_form(name))).lower()
    if not local:
        return ("nobody" if name.isascii() else r"x[0-9a-f]{8}") + "@messagebase.invalid"
    return local + "@messagebase.invalid"


class Message:
    def __init__(self, sender, to, date, subject, body):
        self.sender, self.to, self.date, self.subject, self.body = sender, to, date, subject, body

    def packet_lines(self, number):
        start = b"Msg #: %-5d Area: %-12s          " % (number, b"ECHO1") + self.date
        return [start, b"From:  " + self.sender.ljust(20), b"To:    " + self.to.ljust(20),
                b"Subj:  " + self.subject] + self.body


EVERY_BYTE = bytes(b for b in range(256) if b not in (10, 13, 26))
ORIGIN = b" * Origin: The Backyard Node (1:234/56)"

MESSAGES = [
    Message(b"Early Bird", b"All", b"01 Jan 24  08:00:00", b"Overwritten one", [b"gone", ORIGIN]),
    Message(b"Early Bird", b"All", b"02 Jan 24  08:00:00", b"Overwritten two", [b"gone", ORIGIN]),
    Message(b"Marta Lindqvist", b"All", b"12 Mar 24  18:02:11", b"Sourdough starter",
            [b"From the start of a line", b">From a quoted line", b">>From deeper", b"Tab\there",
             b"", b"  From after blanks", ORIGIN]),
    Message(b'Pat "Bo" Lee', b"J\x81rgen M\x94ller", b"29 Feb 88  23:59:59",
            b"Caf\x82 cr\x8ame \xab \xc9\xcd\xbb",
            [b"Caf\x82 cr\x8ame \xab", b"\xc9\xcd\xcd\xbb \xb0\xb1\xb2\xdb", ORIGIN]),
    Message(b"Eve", b"Bcc: all@example.org", b"07-14-88  20:00:00", b"Bell\x07 and escape\x1b[2J",
            [b"\x01\x02\x1b[2J\x7f", b"Subject: not a header", ORIGIN]),
    Message(b"Every Byte", b"All", b"31 Dec 49  12:00:00", b"Bytes 0 to 255", [EVERY_BYTE, ORIGIN]),
    Message(b"No Body", b"All", b"05 Nov 99  09:30:45", b"Header alone", []),
]
KEPT = MESSAGES[2:]  # a ring of five slots, after seven messages


E = "\u00e9"
# UTF-8 packets, their lines ending in line feeds: names that fill their 20
# columns, wide letters, combining marks, emoji, controls that must not
# act, a body under an ASCII header, and a line split where a letter begins.
UTF8_MESSAGES = [
    ("Jos\u00e9 M\u00fcller", "Zo\u00eb \u00c5ngstr\u00f6m", "Cr\u00e8me br\u00fbl\u00e9e \u2014 \u2713",
     ["Caf\u00e9 cr\u00e8me \u00bd", "na\u00efve \u201cquotes\u201d \u2713"]),
    (E * 20, "\u6771\u4eac\u592a\u90ce", "\u65e5\u672c\u8a9e\u306e\u4ef6\u540d \U0001f389",
     [E * 150]),
    ("Jose\u0301 A\u0308", "All", "e\u0301clair \U0001f44d\U0001f3fd",
     ["\U0001f468\u200d\U0001f469\u200d\U0001f467 family"]),
    ("Ann Author", "All", "Plain", ["Gr\u00fc\u00dfe aus K\u00f6ln"]),
    ("Eve", "All", "bidi \u202e txet", ["c1 \u0085 here \u202e and \u200f"]),
]


def utf8_packet() -> bytes:
    lines = [b"Captured tonight"]
    for number, (sender, to, subject, body) in enumerate(UTF8_MESSAGES, 1):
        lines += Message(sender.encode(), to.encode(), b"12 Mar 24  18:02:11", subject.encode(),
                         [line.encode() for line in body] + [ORIGIN]).packet_lines(number)
    return b"".join(line + b"\n" for line in lines)


def area_record() -> bytes:
    return (b"ECHO1".ljust(12) + b"MAIL\\ECHO1\\@".ljust(32) + b"Echo one".ljust(48) +
            struct.pack("<hhhh", 5, 0, 0, 1) + b"07-14-1988 21:05:33".ljust(28))


def packet() -> bytes:
    lines = [b"Captured tonight"]
    for number, message in enumerate(MESSAGES, 1):
        lines += message.packet_lines(number)
    return b"".join(line + b"\r\n" for line in lines)


def expected_date(date: bytes):
    try:
        return datetime.datetime.strptime(date.decode(), "%d %b %y  %H:%M:%S")
    except ValueError:
        return None


def unquoted(body: str) -> str:
    """The mboxrd form undone: one '>' off a line that starts with '>'s and "From "."""
    return re.sub(r"(?m)^>(>*From )", r"\1", body)


def files_under(root):
    found = {}
    for folder, _, names in os.walk(root):
        for name in names:
            path = os.path.join(folder, name)
            with open(path, "rb") as f:
                found[os.path.relpath(path, root)] = f.read()
    return found


class ExportedArea(unittest.TestCase):
    """A packet filed by importer into a ring of five, then exported twice."""
    PACKET = staticmethod(packet)

    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.TemporaryDirectory(prefix="mb-mailbox-")
        root = cls.dir.name
        os.makedirs(os.path.join(root, "MAIL", "ECHO1"))
        with open(os.path.join(root, "MESSAGE.DAT"), "wb") as f:
            f.write(area_record())
        with open(os.path.join(root, "MSGINPUT.DAT"), "wb") as f:
            f.write(cls.PACKET())
        # The ring is full after five: overwrite, at the overflow question.
        filed = subprocess.run([os.path.join(BIN, "importer")], cwd=root, input=b"1\n",
                               capture_output=True, timeout=60, env=dict(os.environ, MYNAME="x"))
        assert filed.returncode == 0, filed
        cls.before = files_under(root)
        cls.exports = [subprocess.run([os.path.join(BIN, "areaexport"), "ECHO1"], cwd=root,
                                      capture_output=True, timeout=60) for _ in range(2)]
        cls.after = files_under(root)
        cls.path = os.path.join(root, "..", os.path.basename(root) + ".mbox")
        with open(cls.path, "wb") as f:
            f.write(cls.exports[0].stdout)
        box = mailbox.mbox(cls.path, factory=None, create=False)
        cls.froms = [m.get_from() for m in box]
        cls.messages = [email.message_from_bytes(box.get_bytes(key), policy=email.policy.default)
                        for key in box.keys()]
        box.close()

    @classmethod
    def tearDownClass(cls):
        os.remove(cls.path)
        cls.dir.cleanup()


class MailboxTest(ExportedArea):

    def test_the_export_ends_well_and_changes_nothing(self):
        for run in self.exports:
            self.assertEqual(run.returncode, 0)
            self.assertEqual(run.stderr, b"")
        self.assertEqual(self.exports[0].stdout, self.exports[1].stdout)
        self.assertEqual(self.after, self.before)

    def test_every_kept_message_in_the_order_of_the_ring(self):
        self.assertEqual(len(self.messages), len(KEPT))
        self.assertEqual([m["Subject"] for m in self.messages],
                         [stored_text(k.subject) for k in KEPT])

    def test_the_names_with_addresses_that_reach_nobody(self):
        for message, kept in zip(self.messages, KEPT):
            for field, stored in (("From", kept.sender), ("To", kept.to)):
                name = stored_text(stored.replace(b'"', b"'"))
                self.assertEqual(email.utils.parseaddr(str(message[field])),
                                 (name, address_of(name)))

    def test_the_dates(self):
        for message, kept, separator in zip(self.messages, KEPT, self.froms):
            date = expected_date(kept.date)
            address = address_of(stored_text(kept.sender.replace(b'"', b"'")))
            if date is None:
                self.assertIsNone(message["Date"])
                self.assertEqual(message["X-Stored-Date"], kept.date.decode())
                self.assertEqual(separator, address + " Thu Jan  1 00:00:00 1970")
            else:
                self.assertEqual(message["Date"].datetime.replace(tzinfo=None), date)
                self.assertTrue(str(message["Date"]).endswith(" -0000"))
                self.assertIsNone(message["X-Stored-Date"])
                self.assertEqual(separator, address + " " + date.strftime("%a %b %e %H:%M:%S %Y"))

    def test_plain_utf8_text_with_ids_of_their_own(self):
        ids = [m["Message-ID"] for m in self.messages]
        self.assertEqual(len(set(ids)), len(ids))
        for message, id in zip(self.messages, ids):
            self.assertRegex(id, r"^<[0-9a-f]{16}\.[1-5]@messagebase\.invalid>$")
            self.assertEqual(message["MIME-Version"], "1.0")
            self.assertEqual(message.get_content_type(), "text/plain")
            self.assertEqual(message.get_content_charset(), "utf-8")
            self.assertEqual(message["Content-Transfer-Encoding"], "8bit")
            self.assertEqual(message.defects, [])

    def test_every_body_byte(self):
        for message, kept in zip(self.messages, KEPT):
            expected = "".join(body_text(line) + "\n" for line in kept.body)
            self.assertEqual(unquoted(message.get_content()), expected)
            raw = message.get_payload(decode=True)
            self.assertEqual(unquoted(raw.decode("utf-8")), expected)

    def test_lines_that_could_start_a_message_are_quoted_once_more(self):
        mbox = self.exports[0].stdout
        for line in (b"From the start of a line", b">From a quoted line", b">>From deeper"):
            self.assertIn(b"\n>" + line + b"\n", mbox)
        self.assertIn(b"\n  From after blanks\n", mbox)

    def test_no_header_line_holds_a_control_character(self):
        for message in self.messages:
            for name, value in message.items():
                self.assertIsNone(re.search(r"[\x00-\x1f\x7f]", name + str(value)), name)
        self.assertEqual(set(k for m in self.messages for k in m.keys()) - {
            "From", "To", "Subject", "Date", "X-Stored-Date", "Message-ID", "MIME-Version",
            "Content-Type", "Content-Transfer-Encoding"}, set())


class Utf8MailboxTest(ExportedArea):
    """A UTF-8 packet: the decoded names, subjects and bodies are the packet's text."""
    PACKET = staticmethod(utf8_packet)

    def test_every_kept_message_in_the_order_of_the_ring(self):
        self.assertEqual([m["Subject"] for m in self.messages], [m[2] for m in UTF8_MESSAGES])

    def test_the_names_with_addresses_that_reach_nobody(self):
        for message, (sender, to, _, _) in zip(self.messages, UTF8_MESSAGES):
            for field, name in (("From", sender), ("To", to)):
                shown, address = email.utils.parseaddr(str(message[field]))
                self.assertEqual(shown, name)
                self.assertRegex(address, "^" + address_of(name) + "$")

    def test_the_dates(self):
        for message in self.messages:
            self.assertEqual(str(message["Date"]), "Tue, 12 Mar 2024 18:02:11 -0000")

    def test_every_body_byte(self):
        for message, (_, _, _, body) in zip(self.messages, UTF8_MESSAGES):
            lines = [piece for line in body for piece in
                     ([line] if len(line.encode()) <= 255 else [E * 127, E * 23])]
            expected = "".join(line + "\n" for line in lines + [ORIGIN.decode()])
            self.assertEqual(unquoted(message.get_content()), expected)

    def test_the_export_changes_nothing_and_is_plain_utf8(self):
        self.assertEqual(self.exports[0].stdout, self.exports[1].stdout)
        self.assertEqual(self.after, self.before)
        for message in self.messages:
            self.assertEqual(message.defects, [])
            self.assertEqual(message.get_content_charset(), "utf-8")

    def test_header_lines_are_ascii_and_encoded_words_never_quoted(self):
        heads = [block for block in self.exports[0].stdout.split(b"\n\n") if
                 block.startswith(b"From ")]
        self.assertEqual(len(heads), len(UTF8_MESSAGES))
        for head in heads:
            for line in head.split(b"\n"):
                self.assertTrue(line.isascii(), line)
                self.assertLessEqual(len(line), 76, line)
                if b"=?" in line:
                    self.assertNotIn(b'"', line)


class ProcessTest(unittest.TestCase):
    """The built program's ends as a shell sees them."""

    def setUp(self):
        self.dir = tempfile.TemporaryDirectory(prefix="mb-export-")
        self.root = self.dir.name

    def tearDown(self):
        self.dir.cleanup()

    def export(self, *args, **kwargs):
        return subprocess.run([os.path.join(BIN, "areaexport"), *args], cwd=self.root,
                              capture_output=True, timeout=60, **kwargs)

    def test_no_area_directory_is_told_and_none_is_left(self):
        run = self.export("1")
        self.assertEqual((run.returncode, run.stdout, run.stderr),
                         (1, b"", b"areaexport: no message base in "
                          + os.path.realpath(self.root).encode()
                          + b"; define its areas with areasetup\n"))
        self.assertEqual(os.listdir(self.root), [])

    def start_long_export(self):
        """areaexport on an area far larger than a pipe holds, once it has
        started writing: it waits for its reader."""
        os.makedirs(os.path.join(self.root, "MAIL", "ECHO1"))
        with open(os.path.join(self.root, "MESSAGE.DAT"), "wb") as f:
            f.write(area_record().replace(struct.pack("<hhhh", 5, 0, 0, 1),
                                          struct.pack("<hhhh", 400, 0, 400, 0)))
        line = b"A line of a long message, long enough to fill the pipe soon." * 4
        for slot in range(1, 401):
            with open(os.path.join(self.root, "MAIL", "ECHO1", "%d.MSG" % slot), "wb") as f:
                f.write(b'"Ann","All","12 Mar 24  18:02:11","Long"\r\n' + (line + b"\r\n") * 10)
        export = subprocess.Popen([os.path.join(BIN, "areaexport"), "ECHO1"], cwd=self.root,
                                  stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        self.assertTrue(export.stdout.read(100).startswith(b"From ann@messagebase.invalid "))
        return export

    def test_a_reader_that_goes_away_ends_the_export_quietly(self):
        export = self.start_long_export()
        export.stdout.close()
        self.assertEqual(export.wait(timeout=60), 141)
        self.assertEqual(export.stderr.read(), b"")
        export.stderr.close()

    def test_a_signal_ends_the_export_quietly_with_128_and_its_number(self):
        for sent, status in ((signal.SIGHUP, 129), (signal.SIGINT, 130), (signal.SIGTERM, 143)):
            with self.subTest(signal=sent.name):
                export = self.start_long_export()
                export.send_signal(sent)
                # The export goes on to its next message file, where it
                # looks for the signal; the rest of the mailbox is cut.
                written = export.stdout.read()
                self.assertEqual(export.wait(timeout=60), status)
                self.assertLess(written.count(b"\nFrom ann@"), 399)
                self.assertEqual(export.stderr.read(), b"")
                export.stdout.close()
                export.stderr.close()
                shutil.rmtree(os.path.join(self.root, "MAIL"))


if __name__ == "__main__":
    if not BIN:
        sys.exit("MB_BIN_DIR names no built programs")
    unittest.main()
