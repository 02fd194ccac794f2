#!/usr/bin/python3
"""A small SMTP server for the tests of the mail layer.

It listens on a loopback port (a free one unless --port names it) and prints
"PORT <n>" once it is ready.
Every message it accepts is stored in the output folder as one file
(msg-0001.eml, ...): the line "MAIL FROM:<sender>", one line "RCPT TO:<addr>"
per accepted recipient, a blank line, then the data as received. Each AUTH
the server sees is noted in auth.log (mechanism and outcome, no secrets).

Options:
  --out FOLDER          where the messages go (required); a server started on a
                        folder an earlier one filled numbers on after its messages
  --port N              listen on this port (0, the default: a free one)
  --user U --password P require this login before MAIL
  --refuse ADDR         refuse this recipient (may be repeated)
  --fail N --code C     fail the next N messages at DATA with code C (default 451)
  --starttls CERT KEY   offer STARTTLS with this certificate and key
  --hold                hold the answer to each DATA: note it as "held" in the output
                        folder, then wait until a file "release" appears there
  --silent              take every connection and never answer (no greeting); each
                        connection taken adds a line to "connections" in the folder
"""
import argparse
import asyncio
import logging
import os
import socket
import ssl
import sys
import warnings

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword


class Handler:
    def __init__(self, args):
        self.out = args.out
        self.refused = {a.lower() for a in args.refuse}
        self.failures_left = args.fail
        self.code = args.code
        self.count = len([n for n in os.listdir(self.out) if n.endswith(".eml")])
        self.hold = args.hold

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.lower() in self.refused:
            return "550 5.1.1 Recipient refused"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        if self.hold:
            open(os.path.join(self.out, "held"), "a").close()
            while not os.path.exists(os.path.join(self.out, "release")):
                await asyncio.sleep(0.02)
        if self.failures_left > 0:
            self.failures_left -= 1
            return f"{self.code} Temporary failure, try again later"
        self.count += 1
        name = os.path.join(self.out, f"msg-{self.count:04d}.eml")
        head = f"MAIL FROM:<{envelope.mail_from}>\r\n"
        head += "".join(f"RCPT TO:<{r}>\r\n" for r in envelope.rcpt_tos) + "\r\n"
        with open(name + ".part", "wb") as f:
            f.write(head.encode() + envelope.original_content)
        os.replace(name + ".part", name)
        return "250 Message accepted"


def authenticator_for(args):
    def authenticate(server, session, envelope, mechanism, auth_data):
        ok = (isinstance(auth_data, LoginPassword)
              and auth_data.login.decode() == args.user
              and auth_data.password.decode() == args.password)
        with open(os.path.join(args.out, "auth.log"), "a") as log:
            log.write(f"AUTH {mechanism} {'accepted' if ok else 'refused'}\n")
        return AuthResult(success=ok, handled=False)
    return authenticate


async def serve_silently(args, sock):
    async def take(reader, writer):
        with open(os.path.join(args.out, "connections"), "a") as log:
            log.write("connection\n")
        await reader.read()  # until the client gives up
        writer.close()

    server = await asyncio.start_server(take, sock=sock)
    print(f"PORT {sock.getsockname()[1]}", flush=True)
    async with server:
        await server.serve_forever()


async def serve(args):
    sock = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    sock.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    sock.bind(("127.0.0.1", args.port))
    if args.silent:
        return await serve_silently(args, sock)
    handler = Handler(args)
    login = args.user is not None

    tls = None
    if args.starttls:
        tls = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        tls.load_cert_chain(*args.starttls)

    def factory():
        return SMTP(handler, hostname="localhost", auth_required=login, auth_require_tls=False,
                    authenticator=authenticator_for(args) if login else None, tls_context=tls)

    server = await asyncio.get_running_loop().create_server(factory, sock=sock)
    print(f"PORT {sock.getsockname()[1]}", flush=True)
    async with server:
        await server.serve_forever()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", required=True)
    parser.add_argument("--user")
    parser.add_argument("--password", default="")
    parser.add_argument("--refuse", action="append", default=[])
    parser.add_argument("--fail", type=int, default=0)
    parser.add_argument("--code", type=int, default=451)
    parser.add_argument("--starttls", nargs=2, metavar=("CERT", "KEY"))
    parser.add_argument("--hold", action="store_true")
    parser.add_argument("--silent", action="store_true")
    parser.add_argument("--port", type=int, default=0)
    args = parser.parse_args()
    # A login without TLS is what the tests of the plain path need.
    warnings.simplefilter("ignore")
    logging.getLogger("mail.log").setLevel(logging.ERROR)
    os.makedirs(args.out, exist_ok=True)
    try:
        asyncio.run(serve(args))
    except KeyboardInterrupt:
        sys.exit(0)


if __name__ == "__main__":
    main()
