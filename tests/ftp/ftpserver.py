"""A throw-away FTP server for the tests and benchmarks.

Serves one user on 127.0.0.1 and ends by itself when its deadline passes or
its parent goes away, so a crashed test leaves nothing running. The password
comes in the environment (FTP_TEST_PASSWORD), not on the command line.

With --endless-listing, LIST sends listing lines until the client stops it
(a hostile server, for the client's bounds).

usage: ftpserver.py PORT USER ROOT [--throttle BYTES_PER_SECOND] [--deadline SECONDS] [--endless-listing]
"""
import argparse
import logging
import os
import sys
import time

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import BufferedIteratorProducer, FTPHandler, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("port", type=int)
    parser.add_argument("user")
    parser.add_argument("root")
    parser.add_argument("--throttle", type=int, default=0)
    parser.add_argument("--deadline", type=float, default=240.0)
    parser.add_argument("--endless-listing", action="store_true")
    args = parser.parse_args()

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
    handler.authorizer = authorizer
    handler.banner = "test server ready."
    handler.permit_foreign_addresses = False

    server = FTPServer(("127.0.0.1", args.port), handler)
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
