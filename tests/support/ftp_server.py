#!/usr/bin/env python3
"""A real FTP server for the tests, on 127.0.0.1 and a port of the system's choosing.

Prints the port on its first line of output, then serves until it is killed.
"""
import argparse

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer


class Handler(FTPHandler):
    """Reads commands in the encoding the server was started with (pyftpdlib reads UTF-8 only)."""

    command_encoding = "utf8"

    def decode(self, bytes):
        return bytes.decode(self.command_encoding, self.unicode_errors)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--user", required=True)
    parser.add_argument("--password", required=True)
    parser.add_argument("--encoding", default="utf8")
    parser.add_argument("--write-limit", type=int, default=0,
                        help="bytes a second the server sends on a data connection")
    args = parser.parse_args()

    authorizer = DummyAuthorizer()
    authorizer.add_user(args.user, args.password, args.root, perm="elradfmwMT")
    handler = Handler
    handler.authorizer = authorizer
    handler.command_encoding = args.encoding
    if args.write_limit:
        dtp = ThrottledDTPHandler
        dtp.write_limit = args.write_limit
        handler.dtp_handler = dtp
    server = FTPServer(("127.0.0.1", 0), handler)
    print(server.socket.getsockname()[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
