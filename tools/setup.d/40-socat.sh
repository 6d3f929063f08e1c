# Set-up step, sourced by tools/setup: the serial port library's end-to-end test joins a
# scripted peer to a pseudo-terminal pair made by socat; the peer is a Perl script (perl-base
# is part of every Debian system).
want_packages socat
