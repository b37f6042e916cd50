#!/usr/bin/python3
"""An SMTP server for the mail tests, on Debian's aiosmtpd.

Listens on 127.0.0.1 on a free port and prints "PORT <n>" on stdout. Every accepted message is saved in
DIR as msg-<n>.eml (the bytes received) and msg-<n>.json (envelope, AUTH login and the decoded parts), and
announced with a line "ACCEPTED <n>" before the server answers. Exits when its stdin closes or after
--lifetime seconds, so a test that dies never leaves it behind.

  --refuse REGEX      answer RCPT TO with 550 for recipients matching REGEX
  --delay-data SECS   wait that long after taking a message before answering (the message is already saved)
  --auth-user USER    require AUTH as USER with the password in $SMTPSERVER_PASSWORD
"""
import argparse
import asyncio
import base64
import email
import email.policy
import json
import logging
import os
import re
import threading
import warnings

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword


class Handler:
    def __init__(self, folder, refuse, delay):
        self.folder = folder
        self.refuse = re.compile(refuse) if refuse else None
        self.delay = delay
        self.count = 0

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if self.refuse and self.refuse.search(address):
            return f"550 5.1.1 <{address}>: Recipient address rejected: User unknown"
        envelope.rcpt_tos.append(address)
        return "250 2.1.5 OK"

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        n = self.count
        raw = envelope.original_content
        self.save(f"msg-{n:04d}.eml", raw)
        self.save(f"msg-{n:04d}.json", json.dumps(self.describe(session, envelope, raw)).encode())
        print(f"ACCEPTED {n}", flush=True)
        if self.delay:
            await asyncio.sleep(self.delay)
        return f"250 2.0.0 OK: queued as {n}"

    def save(self, name, data):
        tmp = os.path.join(self.folder, name + ".tmp")
        with open(tmp, "wb") as f:
            f.write(data)
        os.rename(tmp, os.path.join(self.folder, name))

    @staticmethod
    def describe(session, envelope, raw):
        msg = email.message_from_bytes(raw, policy=email.policy.default)
        body = msg.get_body(preferencelist=("plain",))
        login = getattr(session, "login_data", None)
        return {
            "mail_from": envelope.mail_from,
            "rcpt_tos": envelope.rcpt_tos,
            "auth_login": login.decode() if isinstance(login, bytes) else login,
            "message_id": str(msg["message-id"]),
            "subject": str(msg["subject"]),
            "body": body.get_content() if body is not None else None,
            "body_type": body.get_content_type() if body is not None else None,
            "body_charset": body.get_content_charset() if body is not None else None,
            "attachments": [
                {
                    "filename": part.get_filename(),
                    "content_type": part.get_content_type(),
                    "data": base64.b64encode(part.get_payload(decode=True)).decode(),
                }
                for part in msg.iter_attachments()
            ],
        }


def authenticator(user, password):
    def check(server, session, envelope, mechanism, auth_data):
        ok = (isinstance(auth_data, LoginPassword) and auth_data.login == user.encode()
              and auth_data.password == password.encode())
        return AuthResult(success=ok, handled=False, auth_data=auth_data if ok else None)
    return check


def main():
    p = argparse.ArgumentParser()
    p.add_argument("folder")
    p.add_argument("--refuse")
    p.add_argument("--delay-data", type=float, default=0)
    p.add_argument("--auth-user")
    p.add_argument("--lifetime", type=float, default=120)
    args = p.parse_args()
    logging.getLogger("mail.log").setLevel(logging.ERROR)
    # AUTH without TLS is what the tests want, on the loopback address only
    warnings.filterwarnings("ignore", message="Requiring AUTH while not requiring TLS")

    loop = asyncio.new_event_loop()
    asyncio.set_event_loop(loop)
    handler = Handler(args.folder, args.refuse, args.delay_data)
    options = {"hostname": "localhost", "loop": loop}
    if args.auth_user:
        options.update(authenticator=authenticator(args.auth_user, os.environ.get("SMTPSERVER_PASSWORD", "")),
                       auth_required=True, auth_require_tls=False)
    server = loop.run_until_complete(loop.create_server(lambda: SMTP(handler, **options), "127.0.0.1", 0))
    print(f"PORT {server.sockets[0].getsockname()[1]}", flush=True)

    def watch_stdin():
        while os.read(0, 4096):
            pass
        loop.call_soon_threadsafe(loop.stop)
    threading.Thread(target=watch_stdin, daemon=True).start()
    loop.call_later(args.lifetime, loop.stop)
    loop.run_forever()
    server.close()


if __name__ == "__main__":
    main()
