#!/bin/sh
# Remakes the link checker tests' certificate authority and the loopback
# server's certificate it signs (valid for 127.0.0.1 for 100 years):
#   ca.pem          the authority the tests give the checker
#   server.pem      the server's certificate
#   server-key.pem  the server's key (a test key, nothing else trusts it)
# Needs Debian's openssl (scripts/packages fixtures).
set -eu
HERE="$(cd "$(dirname "$0")" && pwd)"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

openssl req -x509 -newkey rsa:2048 -nodes -sha256 -days 36500 -subj "/CN=kestrune test CA" \
    -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign" \
    -keyout "$WORK/ca-key.pem" -out "$HERE/ca.pem"
openssl req -newkey rsa:2048 -nodes -sha256 -subj "/CN=127.0.0.1" \
    -keyout "$HERE/server-key.pem" -out "$WORK/server.csr"
printf 'subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n' >"$WORK/ext"
openssl x509 -req -sha256 -days 36500 -in "$WORK/server.csr" -CA "$HERE/ca.pem" -CAkey "$WORK/ca-key.pem" \
    -CAcreateserial -CAserial "$WORK/ca.srl" -extfile "$WORK/ext" -out "$HERE/server.pem"
