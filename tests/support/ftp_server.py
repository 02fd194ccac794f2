#!/usr/bin/python3
"""A small FTP server for the tests of the web publishing (pyftpdlib).

It listens on a free loopback port and prints "PORT <n>" once it is ready. One
account, whose home is the given folder (the site's folder on the share, so the share
shows what FTP wrote).

Options:
  --home FOLDER         the account's root (required)
  --user U --password P the account (required)
  --refuse-login        refuse every login
  --refuse-stor         refuse every STOR with 550
  --stall               answer nothing after the greeting's login (sleeps on each command)
  --tls CERT KEY        offer explicit TLS (AUTH TLS) with this certificate and key
  --tls-required        with --tls: refuse a login or a transfer without TLS
  --quota BYTES         the files below the home may hold this many bytes in all: a
                        store that would pass it is cut there and answered with 426,
                        as on a full disk
"""
import argparse
import errno
import os
import sys
import time

from pyftpdlib.authorizers import DummyAuthorizer, AuthenticationFailed
from pyftpdlib.filesystems import AbstractedFS
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer


class RefusingAuthorizer(DummyAuthorizer):
    def validate_authentication(self, username, password, handler):
        raise AuthenticationFailed("login refused")


def bytes_below(folder):
    return sum(os.path.getsize(os.path.join(top, name))
               for top, _, names in os.walk(folder) for name in names)


class QuotaFile:
    """A file being stored that fails with ENOSPC where the quota would be passed."""

    def __init__(self, file, home, quota):
        self._file, self._home, self._quota = file, home, quota

    def write(self, data):
        self._file.flush()
        room = self._quota - bytes_below(self._home)
        if len(data) > room:
            if room > 0:
                self._file.write(data[:room])
                self._file.flush()
            raise OSError(errno.ENOSPC, os.strerror(errno.ENOSPC))
        return self._file.write(data)

    def __getattr__(self, name):
        return getattr(self._file, name)


def quota_fs(home, quota):
    class QuotaFS(AbstractedFS):
        def open(self, filename, mode):
            file = super().open(filename, mode)
            return QuotaFile(file, home, quota) if ("w" in mode or "a" in mode) else file
    return QuotaFS


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--home", required=True)
    parser.add_argument("--user", required=True)
    parser.add_argument("--password", required=True)
    parser.add_argument("--refuse-login", action="store_true")
    parser.add_argument("--refuse-stor", action="store_true")
    parser.add_argument("--stall", action="store_true")
    parser.add_argument("--tls", nargs=2, metavar=("CERT", "KEY"))
    parser.add_argument("--tls-required", action="store_true")
    parser.add_argument("--quota", type=int)
    args = parser.parse_args()

    authorizer = RefusingAuthorizer() if args.refuse_login else DummyAuthorizer()
    authorizer.add_user(args.user, args.password, args.home, perm="elradfmwMT")

    base = FTPHandler
    if args.tls:
        from pyftpdlib.handlers import TLS_FTPHandler
        base = TLS_FTPHandler

    class Handler(base):
        def ftp_STOR(self, file, mode="w"):
            if args.refuse_stor:
                self.respond("550 Storing refused.")
                return
            return super().ftp_STOR(file, mode)

        def ftp_USER(self, line):
            if args.stall:
                time.sleep(3600)
            return super().ftp_USER(line)

    Handler.authorizer = authorizer
    if args.quota is not None:
        Handler.abstracted_fs = quota_fs(args.home, args.quota)
    Handler.passive_ports = None
    if args.tls:
        Handler.certfile = args.tls[0]
        Handler.keyfile = args.tls[1]
        Handler.tls_control_required = args.tls_required
        Handler.tls_data_required = args.tls_required
    server = FTPServer(("127.0.0.1", 0), Handler)
    print("PORT %d" % server.socket.getsockname()[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    sys.exit(main())
