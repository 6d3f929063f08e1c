#!/usr/bin/perl
# The Linux-side instrument of the link's end-to-end test. socat joins its standard input and
# output to the pseudo-terminal that the Wine test program opens as a COM port. The dialogue:
#   the program sends a 16-byte block     -> NAK (21)
#   the program sends the block again     -> ACK (6) when it is the same block, else CAN (24)
#   the peer sends the block reversed     -> expects ACK (6) from the program
# Anything else ends the dialogue; the peer never outlives a stuck test.
use strict;
use warnings;

$SIG{ALRM} = sub { exit 3 };
alarm 120;
binmode STDIN;
binmode STDOUT;
$| = 1;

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

sub send_bytes {
    my ($bytes) = @_;
    my $offset = 0;
    while ($offset < length $bytes) {
        my $written = syswrite(STDOUT, $bytes, length($bytes) - $offset, $offset);
        exit 4 unless defined $written;
        $offset += $written;
    }
}

my $first = read_bytes(16) // exit 5;
send_bytes(chr(21));
my $again = read_bytes(16) // exit 5;
if ($again ne $first) {
    send_bytes(chr(24));
    exit 6;
}
send_bytes(chr(6));
send_bytes(scalar reverse $first);
my $answer = read_bytes(1) // exit 5;
exit(ord($answer) == 6 ? 0 : 7);
