"""A throw-away FTP server for the tests and benchmarks.

Serves one user on 127.0.0.1 (or the loopback address given with --host) and ends by itself when its deadline passes or
its parent goes away, so a crashed test leaves nothing running. The password
comes in the environment (FTP_TEST_PASSWORD), not on the command line.

With --endless-listing, LIST sends listing lines until the client stops it
(a hostile server, for the client's bounds). With --hide-dot-files a bare
LIST leaves out names that begin with a dot and "LIST -a" shows them with
"." and "..", as many UNIX servers do; --refuse-list-options also answers
501 to LIST with an option.

usage: ftpserver.py PORT USER ROOT [--host 127.X.Y.Z] [--throttle BYTES_PER_SECOND] [--deadline SECONDS]
                    [--endless-listing] [--hide-dot-files] [--refuse-list-options]
"""
import argparse
import logging
import os
import sys
import time

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.filesystems import FilesystemError
from pyftpdlib.handlers import BufferedIteratorProducer, FTPHandler, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer


def hiding_listing(refuse_options):
    """LIST as a UNIX server's ls: dot files only when asked with -a."""
    def pre_process_command(self, line, cmd, arg):
        self.list_all = False
        if cmd == "LIST" and arg.strip().startswith("-"):
            if refuse_options:
                self.respond("501 LIST takes no options.")
                return
            self.list_all = "a" in arg.strip()[1:].lower()
            arg = ""
        return FTPHandler.pre_process_command(self, line, cmd, arg)

    def ftp_LIST(self, path):
        try:
            if not self.fs.isdir(path):
                return FTPHandler.ftp_LIST(self, path)
            names = sorted(self.run_as_current_user(self.fs.listdir, path))
            if self.list_all:
                names = [".", ".."] + names
            else:
                names = [n for n in names if not n.startswith(".")]
            iterator = self.fs.format_list(path, names)
        except (OSError, FilesystemError) as err:
            self.respond("550 %s." % err)
            return None
        self.push_dtp_data(BufferedIteratorProducer(iterator), isproducer=True, cmd="LIST")
        return path

    return {"pre_process_command": pre_process_command, "ftp_LIST": ftp_LIST, "list_all": False}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("port", type=int)
    parser.add_argument("user")
    parser.add_argument("root")
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--throttle", type=int, default=0)
    parser.add_argument("--deadline", type=float, default=240.0)
    parser.add_argument("--endless-listing", action="store_true")
    parser.add_argument("--hide-dot-files", action="store_true")
    parser.add_argument("--refuse-list-options", action="store_true")
    args = parser.parse_args()
    if not args.host.startswith("127."):
        parser.error("--host must be a loopback address")

    logging.basicConfig(level=logging.WARNING)
    authorizer = DummyAuthorizer()
    authorizer.add_user(args.user, os.environ["FTP_TEST_PASSWORD"], args.root, perm="elradfmwMT")

    handler = FTPHandler
    if args.throttle > 0:
        class Throttled(ThrottledDTPHandler):
            read_limit = args.throttle
            write_limit = args.throttle
        handler = type("Handler", (FTPHandler,), {"dtp_handler": Throttled})
    if args.endless_listing:
        def endless_list(self, path):
            def lines():
                n = 0
                while True:
                    n += 1
                    yield ("-rw-r--r-- 1 u g 100 Jan 1 2000 plik%d.html\r\n" % n).encode()
            self.push_dtp_data(BufferedIteratorProducer(lines()), isproducer=True, cmd="LIST")
            return path
        handler = type("Handler", (handler,), {"ftp_LIST": endless_list})
    if args.hide_dot_files or args.refuse_list_options:
        handler = type("Handler", (handler,), hiding_listing(args.refuse_list_options))
    handler.authorizer = authorizer
    handler.banner = "test server ready."
    handler.permit_foreign_addresses = False

    server = FTPServer((args.host, args.port), handler)
    # Port 0 binds a free port; the test reads which one from this line.
    print("listening on %d" % server.socket.getsockname()[1], flush=True)
    parent = os.getppid()
    end = time.monotonic() + args.deadline
    while time.monotonic() < end and os.getppid() == parent:
        server.serve_forever(timeout=0.2, blocking=False, handle_exit=False)
    server.close_all()
    return 0


if __name__ == "__main__":
    sys.exit(main())
