#!/usr/bin/perl
# The Linux-side peer of the serial port library's end-to-end test. socat joins its standard
# input and output to the pseudo-terminal that the Wine test program opens as a COM port; the
# path of that pseudo-terminal comes in SERIALIO_PEER_TTY, so the peer can report the line
# settings the program gave it. The dialogue, one step per line the program sends:
#   HELLO, AGAIN     -> "SETTINGS <speed> <csN> <[-]parenb> <[-]parodd> <[-]cstopb>"
#   BLOCK <n>        -> reads n bytes and sends them back, then "BYE", and closes the line
# Anything unexpected is answered with "ERROR ..." and ends the dialogue.
use strict;
use warnings;

my $tty = $ENV{SERIALIO_PEER_TTY} // '';
$SIG{ALRM} = sub { exit 3 };
alarm 120; # the peer never outlives a stuck test

binmode STDIN;
binmode STDOUT;

sub send_bytes {
    my ($bytes) = @_;
    my $offset = 0;
    while ($offset < length $bytes) {
        my $written = syswrite(STDOUT, $bytes, length($bytes) - $offset, $offset);
        exit 4 unless defined $written;
        $offset += $written;
    }
}

# A line ended by CR LF, without its line end; undef at the end of the input.
sub read_line {
    my $line = '';
    while (1) {
        my $read = sysread(STDIN, my $byte, 1);
        return undef unless $read;
        $line .= $byte;
        last if $byte eq "\n";
        return 'TOO LONG' if length $line > 200;
    }
    return $line =~ s/\r\n\z// ? $line : 'NO CR LF: ' . unpack('H*', $line);
}

sub read_bytes {
    my ($count) = @_;
    my $bytes = '';
    while (length $bytes < $count) {
        my $read = sysread(STDIN, my $chunk, $count - length $bytes);
        return undef unless $read;
        $bytes .= $chunk;
    }
    return $bytes;
}

sub flag {
    my ($settings, $name) = @_;
    return $settings =~ /(?:^|\s)(-?\Q$name\E)(?=\s|$)/m ? $1 : "?$name";
}

sub settings {
    my $settings = `stty -F '$tty' -a 2>&1`;
    my ($speed) = $settings =~ /speed (\d+) baud/;
    my ($size) = $settings =~ /(?:^|\s)(cs[5-8])(?=\s|$)/m;
    return join(' ', 'SETTINGS', $speed // '?', $size // '?', map { flag($settings, $_) } qw(parenb parodd cstopb));
}

while (defined(my $line = read_line())) {
    if ($line eq 'HELLO' || $line eq 'AGAIN') {
        send_bytes(settings() . "\r\n");
    } elsif ($line =~ /^BLOCK (\d+)$/) {
        my $block = read_bytes($1);
        last unless defined $block;
        send_bytes($block);
        send_bytes("BYE\r\n");
        last;
    } else {
        send_bytes("ERROR $line\r\n");
        last;
    }
}
exit 0;
