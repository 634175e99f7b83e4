#!/usr/bin/env python3
"""The tests' SMTP sink: listens on 127.0.0.1 only, on a free port or the
one --porta names, asks for the login given in VITRAL_POZZO_UTENTE and
VITRAL_POZZO_PASSWORD (when set), offers STARTTLS and requires it before the
login (--tls starttls) or speaks TLS from the start (--tls implicito) on the
certificate and key given, and keeps every message it accepts in the
folder: N.json (the envelope, the login and whether TLS was on), then N.eml
(the message as received). A recipient whose name starts with "rifiutato"
is refused (550), as a server refuses an unknown one.

With --guasto it is a broken server instead, which keeps nothing: "muto"
takes the connection and never says a word; "cade-nei-dati" goes as far as
the message's data and drops the connection half-way through them;
"cade-dopo-i-dati" takes the whole message and drops the connection
instead of answering it; "rifiuta-saluto" refuses the connection in its
greeting (554), "rifiuta-i-dati" the DATA command, and
"rifiuta-il-messaggio" the message once it has ended; "autenticazione-
sconosciuta" offers only a login (XOAUTH2) that needs a token, not a
password; "login-solo-protetto" refuses the login until TLS is on (538).

Prints "PORTA n" once it listens; ends when its standard input closes."""

import argparse
import asyncio
import json
import os
import ssl
import sys

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword


class Gestore:
    def __init__(self, cartella):
        self.cartella = cartella
        self.numero = 0

    async def handle_DATA(self, server, session, envelope):
        self.numero += 1
        base = os.path.join(self.cartella, str(self.numero))
        tls = session.ssl is not None or server.transport.get_extra_info("ssl_object") is not None
        busta = {
            "da": envelope.mail_from,
            "a": envelope.rcpt_tos,
            "autenticato": bool(session.authenticated),
            "tls": tls,
        }
        with open(base + ".json", "w", encoding="utf-8") as f:
            json.dump(busta, f)
        with open(base + ".tmp", "wb") as f:
            f.write(envelope.original_content or envelope.content)
        # The message appears whole or not at all.
        os.rename(base + ".tmp", base + ".eml")
        return "250 Messaggio accettato"

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.startswith("rifiutato"):
            return "550 5.1.1 <%s>: destinatario sconosciuto" % address
        envelope.rcpt_tos.append(address)
        return "250 OK"


class Guasto(asyncio.Protocol):
    """A server that breaks the dialogue the way --guasto says."""

    def __init__(self, guasto):
        self.guasto = guasto
        self.buffer = b""
        self.dati = False
        self.credenziali = False

    def connection_made(self, transport):
        self.transport = transport
        if self.guasto == "rifiuta-saluto":
            self.scrivi("554 5.7.1 Servizio non disponibile per questo indirizzo")
        elif self.guasto != "muto":
            self.scrivi("220 pozzo.vitral.prova ESMTP")

    def scrivi(self, riga):
        self.transport.write(riga.encode() + b"\r\n")

    def data_received(self, data):
        if self.guasto == "muto":
            return
        if self.dati:
            # Some of the message came: the line goes down under it, or
            # once the message has ended, before the server's answer.
            self.buffer = (self.buffer + data)[-5:]
            if self.guasto == "rifiuta-il-messaggio":
                if self.buffer == b"\r\n.\r\n":
                    self.dati = False
                    self.buffer = b""
                    self.scrivi("554 5.7.1 Message rejected: part of the sender's network is on our block list")
            elif self.guasto == "cade-nei-dati" or self.buffer == b"\r\n.\r\n":
                self.transport.abort()
            return
        self.buffer += data
        while b"\r\n" in self.buffer:
            riga, self.buffer = self.buffer.split(b"\r\n", 1)
            comando = riga.decode("ascii", "replace").upper()
            if comando.startswith("AUTH") and self.guasto == "login-solo-protetto":
                self.scrivi("538 5.7.11 Encryption required for requested authentication mechanism")
            elif self.credenziali or comando.startswith("AUTH PLAIN "):
                self.credenziali = False
                self.scrivi("235 2.7.0 Autenticato")
            elif comando.startswith("EHLO"):
                self.scrivi("250-pozzo.vitral.prova")
                sconosciuta = self.guasto == "autenticazione-sconosciuta"
                self.scrivi("250 AUTH XOAUTH2" if sconosciuta else "250 AUTH PLAIN")
            elif comando.startswith("AUTH"):
                self.credenziali = True
                self.scrivi("334 ")
            elif comando.startswith("DATA") and self.guasto == "rifiuta-i-dati":
                self.scrivi("554 5.5.1 Messaggio non accettato")
            elif comando.startswith("DATA"):
                self.scrivi("354 Avanti")
                self.dati = True
                return
            elif comando.startswith("QUIT"):
                self.scrivi("221 Arrivederci")
                self.transport.close()
            else:
                self.scrivi("250 OK")


def autenticatore(utente, password):
    def verifica(server, session, envelope, mechanism, auth_data):
        valido = (isinstance(auth_data, LoginPassword)
                  and auth_data.login == utente.encode()
                  and auth_data.password == password.encode())
        # Not handled: aiosmtpd answers 535 for a refused login.
        return AuthResult(success=valido, handled=False)
    return verifica


async def principale(argomenti):
    loop = asyncio.get_running_loop()
    contesto = None
    if argomenti.tls != "nessuno":
        contesto = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        contesto.load_cert_chain(argomenti.certificato, argomenti.chiave)
    utente = os.environ.get("VITRAL_POZZO_UTENTE", "")
    password = os.environ.get("VITRAL_POZZO_PASSWORD", "")
    gestore = Gestore(argomenti.cartella)

    def fabbrica():
        opzioni = {"hostname": "pozzo.vitral.prova", "loop": loop}
        if utente:
            opzioni.update(authenticator=autenticatore(utente, password), auth_required=True,
                           auth_require_tls=argomenti.tls == "starttls")
        if argomenti.tls == "starttls":
            opzioni.update(tls_context=contesto, require_starttls=True)
        return SMTP(gestore, **opzioni)

    if argomenti.guasto:
        fabbrica = lambda: Guasto(argomenti.guasto)
    server = await loop.create_server(fabbrica, "127.0.0.1", argomenti.porta,
                                      ssl=contesto if argomenti.tls == "implicito" else None)
    print("PORTA %d" % server.sockets[0].getsockname()[1], flush=True)
    await loop.run_in_executor(None, sys.stdin.read)
    server.close()
    await server.wait_closed()


if __name__ == "__main__":
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--cartella", required=True)
    parser.add_argument("--porta", type=int, default=0)
    parser.add_argument("--tls", choices=["nessuno", "starttls", "implicito"], default="nessuno")
    parser.add_argument("--certificato")
    parser.add_argument("--chiave")
    parser.add_argument("--guasto", choices=["muto", "cade-nei-dati", "cade-dopo-i-dati", "rifiuta-saluto",
                                                 "rifiuta-i-dati", "rifiuta-il-messaggio",
                                                 "autenticazione-sconosciuta", "login-solo-protetto"])
    asyncio.run(principale(parser.parse_args()))
