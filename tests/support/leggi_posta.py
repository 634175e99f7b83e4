#!/usr/bin/env python3
"""Reads a message the SMTP sink kept, with Python's email module, and
prints it as JSON: its headers decoded (one list per name), the text, and
each attachment's name and type, saved in the folder given."""

import email
import email.policy
import json
import os
import sys


def principale(messaggio, cartella):
    with open(messaggio, "rb") as f:
        m = email.message_from_binary_file(f, policy=email.policy.default)
    intestazioni = {}
    for nome, valore in m.items():
        intestazioni.setdefault(nome.lower(), []).append(str(valore))
    testo = m.get_body(preferencelist=("plain",))
    allegati = []
    for parte in m.iter_attachments():
        nome = parte.get_filename()
        percorso = os.path.join(cartella, "allegato-%d" % len(allegati))
        with open(percorso, "wb") as f:
            f.write(parte.get_content())
        allegati.append({"nome": nome, "tipo": parte.get_content_type(), "file": percorso})
    json.dump({"intestazioni": intestazioni,
               "testo": testo.get_content() if testo is not None else None,
               "allegati": allegati,
               "difetti": [str(d) for d in m.defects]}, sys.stdout)


if __name__ == "__main__":
    principale(sys.argv[1], sys.argv[2])
