#!/usr/bin/perl
# The Linux side of the Wexlon link's end-to-end run: socat joins standard input and output to
# the pseudo-terminal that the Wine program opens as a COM port. The peer plays the collector's
# command language: "\r\n" is answered "OK\r\n"; "sendxmodem\t<name> " with CR LF sends a file
# of <size> bytes (the name's digits) with lrzsz's sx -k (1024-byte STX blocks), its byte i
# being (i * 13 + 5) mod 256; "bye" with CR LF ends the peer, and so does the end of the line. sx reads the program through a
# pipe that the peer fills: sx empties its input when it starts, and the program's one "C"
# that asks for CRC blocks came before. The peer never outlives a stuck run.
use strict;
use warnings;
use File::Temp qw(tempdir);
use IO::Select;
use POSIX qw(:sys_wait_h);

# Runs sx -k on the file with its input from a pipe: the request byte first, then whatever
# the program sends, until sx ends.
sub send_file {
    my ($path, $request) = @_;
    pipe(my $reader, my $writer) or exit 5;
    my $pid = fork;
    exit 6 unless defined $pid;
    if ($pid == 0) {
        close $writer;
        open(STDIN, '<&', $reader) or POSIX::_exit(7);
        exec('sx', '-k', '-q', $path) or POSIX::_exit(8);
    }
    close $reader;
    $writer->autoflush(1);
    select(undef, undef, undef, 0.5); # sx is ready and has emptied its input
    syswrite($writer, $request);
    my $select = IO::Select->new(\*STDIN);
    while (waitpid($pid, WNOHANG) == 0) {
        next unless $select->can_read(0.1);
        my $read = sysread(STDIN, my $chunk, 4096);
        last unless $read;
        syswrite($writer, $chunk);
    }
    close $writer;
    waitpid($pid, 0);
}

$SIG{ALRM} = sub { exit 3 };
alarm 300;
binmode STDIN;
binmode STDOUT;
$| = 1;

my $folder = tempdir(CLEANUP => 1);
my $line = '';
for (;;) {
    my $read = sysread(STDIN, my $byte, 1);
    last unless $read;
    next if $line eq '' && $byte eq ' ';
    $line .= $byte;
    next unless $line =~ /\r\n$/;
    my $command = substr($line, 0, -2);
    $line = '';
    if ($command eq '') {
        syswrite(STDOUT, "OK\r\n");
    } elsif ($command =~ /^sendxmodem\t(\S*?(\d+)\S*)$/) {
        my ($name, $size) = ($1, $2);
        my $path = "$folder/$name";
        open(my $out, '>:raw', $path) or exit 4;
        print $out join('', map { chr(($_ * 13 + 5) % 256) } 0 .. $size - 1);
        close $out;
        my $request = '';
        sysread(STDIN, $request, 1);
        send_file($path, $request);
    } elsif ($command eq 'bye') {
        last;
    }
}
exit 0;
