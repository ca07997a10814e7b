#!/usr/bin/env python3
"""The keyboard display's COM port under wine, against a pseudo-terminal standing in for the
display: the prefix's dosdevices/comN is linked to the pty's slave for the length of a case, the
probe (SerialProbeWin32.cpp) writes through the port, alone or as the keyboard-display library
that the capture calls, and the test reads the pty's Linux side.
    serial_wine_test.py PREFIX WINE_RUN PROBE_EXE
"""
import os
import select
import subprocess
import sys
import termios
import time
import tty
import unittest

PREFIX, WINE_RUN, PROBE = sys.argv[1:4]
DOSDEVICES = os.path.join(os.path.realpath(PREFIX), "dosdevices")
ESC = b"\x1b"


def cursor(column, row):
    return ESC + b"l" + bytes([column, row])


class Display:
    """A pty linked as COMn of the prefix; removed with the link at the end of the case."""

    def __init__(self, number):
        self.master, self.slave = os.openpty()
        tty.setraw(self.master)
        self.link = os.path.join(DOSDEVICES, "com%d" % number)
        if os.path.lexists(self.link):
            os.unlink(self.link)
        os.symlink(os.ttyname(self.slave), self.link)

    def received(self, count, seconds=10):
        """Exactly `count` bytes, or what came before the display stayed silent for `seconds`."""
        out = b""
        while len(out) < count:
            ready, _, _ = select.select([self.master], [], [], seconds)
            if not ready:
                break
            out += os.read(self.master, 4096)
        return out

    def unplug(self):
        os.close(self.master)
        self.master = None

    def close(self):
        os.unlink(self.link)
        if self.master is not None:
            os.close(self.master)
        os.close(self.slave)


class Probe:
    def __init__(self, port, speed):
        self.proc = subprocess.Popen(
            ["bash", WINE_RUN, PREFIX, PROBE, port, str(speed)],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, encoding="utf-8")
        self.first = self.proc.stdout.readline().rstrip("\r\n")

    def write(self, data):
        self.proc.stdin.write(data.hex() + "\n")
        self.proc.stdin.flush()
        return self.proc.stdout.readline().rstrip("\r\n")

    def end(self):
        self.proc.stdin.close()
        code = self.proc.wait(timeout=30)
        self.proc.stdout.close()
        return code


class Library:
    """The probe's --teclado mode: the keyboard-display library itself, selected by its setting
    and called as the capture calls it."""

    def __init__(self, setting):
        self.proc = subprocess.Popen(
            ["bash", WINE_RUN, PREFIX, PROBE, "--teclado", setting],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, encoding="utf-8")
        self.first = self.proc.stdout.readline().rstrip("\r\n")

    def _run(self, line):
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()
        return self.proc.stdout.readline().rstrip("\r\n")

    def goto(self, row, column):
        return self._run("xy %d %d" % (row, column))

    def text(self, data):
        return self._run("str " + data.hex())

    def end(self):
        self.proc.stdin.close()
        code = self.proc.wait(timeout=30)
        self.proc.stdout.close()
        return code


class SerialPortUnderWine(unittest.TestCase):
    def setUp(self):
        self.displays = []

    def tearDown(self):
        for d in self.displays:
            d.close()

    def display(self, number):
        d = Display(number)
        self.displays.append(d)
        return d

    def test_prompt_and_cleared_line_reach_the_display_byte_for_byte(self):
        # What the library sends for the capture's prompt and its cleared field: the reset and
        # clear, a 1252 text, then a cursor at column 10 (byte 0x0A: a line end to any port that
        # translates) and 13 (0x0D) before the blanks.
        sent = [ESC + b"@\x0c",
                cursor(1, 1) + "Cotação do dia".encode("cp1252"),
                cursor(10, 2) + b" " * 10,
                cursor(13, 2) + b"1,5"]
        d = self.display(41)
        p = Probe("COM41", 9600)
        self.assertEqual(p.first, "aberta")
        for data in sent:
            self.assertEqual(p.write(data), "ok")
        expected = b"".join(sent)
        self.assertEqual(d.received(len(expected)), expected)
        self.assertEqual(p.end(), 0)

    def test_port_is_raw_eight_n_one_at_the_given_speed(self):
        for name, number, speed, constant in [("COM3", 3, 1200, termios.B1200),
                                              ("com12", 12, 19200, termios.B19200),
                                              ("COM256", 256, 115200, termios.B115200)]:
            with self.subTest(name=name, speed=speed):
                d = self.display(number)
                p = Probe(name, speed)
                self.assertEqual(p.first, "aberta")
                iflag, oflag, cflag, lflag, ispeed, ospeed, _ = termios.tcgetattr(d.slave)
                self.assertEqual(ospeed, constant)
                # A pty keeps eight bits and no parity whatever it is told: only the stop bits
                # and the flow control show here.
                self.assertEqual(cflag & (termios.CSTOPB | termios.CRTSCTS), 0)
                self.assertEqual(iflag & (termios.IXON | termios.IXOFF), 0)
                self.assertEqual(oflag & termios.OPOST, 0)
                self.assertEqual(lflag & (termios.ICANON | termios.ECHO | termios.ISIG), 0)
                self.assertEqual(p.end(), 0)

    def test_an_unplugged_display_fails_the_write_without_blocking(self):
        d = self.display(7)
        p = Probe("COM7", 9600)
        self.assertEqual(p.first, "aberta")
        self.assertEqual(p.write(ESC + b"@\x0c"), "ok")
        d.unplug()
        start = time.monotonic()
        self.assertEqual(p.write(cursor(5, 2) + b"123"), "falhou")
        self.assertEqual(p.write(cursor(5, 2) + b"456"), "falhou")
        self.assertLess(time.monotonic() - start, 5, "a write waited for a display that is gone")
        self.assertEqual(p.end(), 0)

    # Not here: a port another program holds (wine opens a COM port twice) and a display that
    # holds the line (wine ignores the port's write timeouts and blocks).
    def test_a_port_that_cannot_be_used_is_an_error_naming_it(self):
        regular = os.path.join(os.path.realpath(PREFIX), "teclado-nao-serial")
        open(regular, "w").close()
        os.symlink(regular, os.path.join(DOSDEVICES, "com44"))
        self.addCleanup(os.unlink, os.path.join(DOSDEVICES, "com44"))
        for port, message in [
                ("COM42", 'porta do teclado "COM42": a porta não existe neste computador'),
                ("COM44", 'A porta do teclado "COM44" não é um terminal serial'),
                ("COM0", 'inválida: "COM0" (use COM1 a COM256)'),
                ("COM257", 'inválida: "COM257"'),
                ("COM012", 'inválida: "COM012"'),
                ("LPT1", 'inválida: "LPT1"'),
                ("/dev/ttyS0", 'inválida: "/dev/ttyS0"'),
                ("C:\\COM3", 'inválida: "C:\\COM3"')]:
            with self.subTest(port=port):
                p = Probe(port, 9600)
                self.assertIn(message, p.first)
                self.assertTrue(p.first.startswith("erro: "), p.first)
                self.assertEqual(p.end(), 1)

    def test_the_capture_s_echo_reaches_the_display_at_its_place(self):
        # The setting as an operator may write it (any case, a blank before the speed), then the
        # library's reset and clear, the capture's refresh for a prompt of 18 characters (row 2,
        # column 22: the field blanked, then the value) and a text cut at column 40.
        d = self.display(43)
        lib = Library("serial:com43, 19200")
        self.assertEqual(lib.first, "selecionado serial:com43,19200")
        self.assertEqual(termios.tcgetattr(d.slave)[5], termios.B19200)
        for row, column, data in [(2, 22, b" " * 10), (2, 22, b"12,5"), (1, 38, b"ABCDEF")]:
            self.assertEqual(lib.goto(row, column), "ok 1")
            self.assertEqual(lib.text(data), "ok 1")
        expected = (ESC + b"@\x0c" + cursor(22, 2) + b" " * 10 + cursor(22, 2) + b"12,5" +
                    cursor(38, 1) + b"ABC")
        self.assertEqual(d.received(len(expected)), expected)
        self.assertEqual(lib.end(), 0)

    def test_a_display_unplugged_under_the_library_is_gone_for_good(self):
        d = self.display(45)
        lib = Library("serial:COM45")
        self.assertEqual(lib.first, "selecionado serial:COM45,9600")
        self.assertEqual(d.received(3), ESC + b"@\x0c")
        d.unplug()
        self.assertEqual(lib.goto(2, 5), "ok 1")  # placing the cursor sends nothing
        self.assertEqual(lib.text(b"123"), "ok 0")
        self.assertEqual(lib.text(b"456"), "ok 0")
        self.assertEqual(lib.end(), 0)

    def test_a_setting_that_names_no_com_port_is_refused_by_the_library(self):
        for setting, message in [("serial:/dev/ttyS0", 'inválida: "/dev/ttyS0"'),
                                 ("serial:COM46,1234", "1234"),
                                 ("serial:COM46", '"COM46": a porta não existe')]:
            with self.subTest(setting=setting):
                lib = Library(setting)
                self.assertTrue(lib.first.startswith("erro: "), lib.first)
                self.assertIn(message, lib.first)
                self.assertEqual(lib.end(), 1)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
