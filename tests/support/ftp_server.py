#!/usr/bin/python3
"""A small FTP server for the tests of the web publishing (pyftpdlib).

It listens on a loopback port (a free one unless --port names it) and prints
"PORT <n>" once it is ready. One
account, whose home is the given folder (the site's folder on the share, so the share
shows what FTP wrote).

Options:
  --home FOLDER         the account's root (required)
  --port N              listen on this port (0, the default: a free one)
  --user U --password P the account (required)
  --refuse-login        refuse every login
  --refuse-stor         refuse every STOR with 550
  --stall               answer nothing after the greeting's login (sleeps on each command)
  --tls CERT KEY        offer explicit TLS (AUTH TLS) with this certificate and key
  --tls-required        with --tls: refuse a login or a transfer without TLS
  --quota BYTES         the files below the home may hold this many bytes in all: a
                        store that would pass it is cut there and answered with 426,
                        as on a full disk
  --refuse-rename       answer 550 to every RNTO
  --rename-keeps-names  answer 550 to an RNTO onto a name that exists, as servers on
                        some systems do; a free name is taken
  --refuse-rename-from SUFFIX
                        answer 550 to an RNTO whose RNFR named a file ending so
  --cut-stores-at BYTES a store that reaches this many bytes loses its data line there:
                        the server closes it unread and answers 426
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


def cutting_dtp(base, limit):
    class CuttingDTP(base):
        """A data line that the server closes once `limit` bytes of a store came."""

        def handle_read(self):
            room = limit - self.tot_bytes_received
            if not self.receive or room >= self.ac_in_buffer_size:
                return super().handle_read()
            if room <= 0:
                self._resp = ("426 Data connection cut; transfer aborted.", lambda *a: None)
                self.close()
                return
            whole = self.ac_in_buffer_size
            self.ac_in_buffer_size = room  # read no further than the cut
            try:
                return super().handle_read()
            finally:
                self.ac_in_buffer_size = whole

        handle_read_event = handle_read  # the loop calls this name
    return CuttingDTP


def describable_dtp(base):
    class DescribableDTP(base):
        """A data line that tells a closed file from one it sends.

        pyftpdlib describes a connection on each close, asking its data line's file
        for a descriptor; the file of a store that ended with its client (a runner
        killed in an upload) is closed, and its ValueError left the control connection
        unclosed: the loop went on calling its handler for the closed socket, logging
        a traceback each time, until the server stopped."""

        def use_sendfile(self):
            if getattr(self.file_obj, "closed", False):
                return False
            return super().use_sendfile()
    return DescribableDTP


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
    parser.add_argument("--refuse-rename", action="store_true")
    parser.add_argument("--rename-keeps-names", action="store_true")
    parser.add_argument("--refuse-rename-from")
    parser.add_argument("--cut-stores-at", type=int)
    parser.add_argument("--port", type=int, default=0)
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

        def ftp_RNTO(self, path):
            refused_source = args.refuse_rename_from and (self._rnfr or "").endswith(
                args.refuse_rename_from)
            if (args.refuse_rename or refused_source or
                    (args.rename_keeps_names and self.fs.lexists(path))):
                self._rnfr = None
                self.respond("550 Renaming refused.")
                return
            return super().ftp_RNTO(path)

        def ftp_USER(self, line):
            if args.stall:
                time.sleep(3600)
            return super().ftp_USER(line)

    Handler.authorizer = authorizer
    Handler.dtp_handler = describable_dtp(Handler.dtp_handler)
    if args.cut_stores_at is not None:
        Handler.dtp_handler = cutting_dtp(Handler.dtp_handler, args.cut_stores_at)
    if args.quota is not None:
        Handler.abstracted_fs = quota_fs(args.home, args.quota)
    Handler.passive_ports = None
    if args.tls:
        Handler.certfile = args.tls[0]
        Handler.keyfile = args.tls[1]
        Handler.tls_control_required = args.tls_required
        Handler.tls_data_required = args.tls_required
    server = FTPServer(("127.0.0.1", args.port), Handler)
    print("PORT %d" % server.socket.getsockname()[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    sys.exit(main())
