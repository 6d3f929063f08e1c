#!/usr/bin/perl
# The Linux side of the ZMODEM engine's end-to-end runs: socat joins standard input and output
# to the pseudo-terminal that the Wine program opens as a COM port. The program writes one
# command line at a time, "ZMPEER <command> <arguments>" and LF; bytes before it (what the
# last transfer left on the line) are passed over. Each command runs lrzsz through a relay
# between the line and the lrzsz program, and answers "ZMPEER done <exit code> <seconds>
# <bytes garbled>" with CR LF once lrzsz has ended:
#   rz <folder> <seed> <rate>         rz -b in the folder receives what the program sends
#   sz <file> <seed> <rate>           sz -b sends the file to the program
#   szrz <file> <folder> <rate>       sz to rz, both here, through the relay (no program)
#   bye                               ends the peer
# A seed other than 0 garbles one byte in every few thousand of the data direction (towards
# rz, or from sz) from that seed; a rate other than 0 lets at most that many bytes a second
# through each way. The peer never outlives a stuck run.
# Three settings of the environment help to replay a rare failure by hand: ZMPEER_SEED_OFFSET
# is added to every seed other than 0, and one more for each command after the first (other
# garbled places on each run, e.g. with --gtest_repeat); ZMPEER_LOG names a file that gets one
# line per command (command, seed, exit code, seconds, bytes garbled); and ZMPEER_STALL
# "<bytes>,<seconds>" holds each direction for that long after every so many bytes it passed
# (a line that stops in bursts).
use strict;
use warnings;
use POSIX qw(_exit :sys_wait_h);
use Socket;
use IO::Select;
use Time::HiRes qw(time);

$SIG{ALRM} = sub { exit 3 };
$SIG{PIPE} = 'IGNORE';
alarm 900;
binmode STDIN;
binmode STDOUT;
$| = 1;
# socat joins us to the pseudo-terminal through a socket (answers false when it is a pipe).
line_sized(\*STDOUT);

my $pending = '';
my $garbled = 0;

sub read_command {
    for (;;) {
        return $1 if $pending =~ s/^.*?ZMPEER ([^\r\n]*)\n//s;
        $pending = substr($pending, -100) if length $pending > 4096;
        my $read = sysread(STDIN, my $chunk, 4096);
        return undef unless $read;
        $pending .= $chunk;
    }
}

sub write_all {
    my ($fh, $bytes) = @_;
    my $offset = 0;
    while ($offset < length $bytes) {
        my $written = syswrite($fh, $bytes, length($bytes) - $offset, $offset);
        return 0 unless defined $written;
        $offset += $written;
    }
    return 1;
}

# A socket holds what its writer sent until the reader takes it: by default far more than a
# serial line holds (hundreds of kilobytes). A line-sized send buffer keeps what is under way
# in each direction to a few kilobytes, as between two serial ports, so that a program that
# asks for a frame again does not wait for everything written before its request.
sub line_sized {
    my ($socket) = @_;
    setsockopt($socket, SOL_SOCKET, SO_SNDBUF, 4096);
}

# An lrzsz program on one end of a socket pair; answers its pid and our end.
sub start {
    my ($folder, @command) = @_;
    socketpair(my $ours, my $theirs, AF_UNIX, SOCK_STREAM, 0) or die "socketpair: $!";
    line_sized($_) for $ours, $theirs;
    my $pid = fork;
    die "fork: $!" unless defined $pid;
    if ($pid == 0) {
        close $ours;
        chdir $folder or _exit(126);
        open STDIN, '<&', $theirs or _exit(126);
        open STDOUT, '>&', $theirs or _exit(126);
        open STDERR, '>', '/dev/null';
        exec { $command[0] } @command or _exit(127);
    }
    close $theirs;
    binmode $ours;
    return ($pid, $ours);
}

# One direction of the relay: bytes waiting, the allowance of a throttled line (a bucket of at
# most 10 ms of bytes) and the garbling countdown.
sub direction {
    my ($from, $to, $seed, $rate) = @_;
    my $way = { from => $from, to => $to, buffer => '', rate => $rate, seed => $seed, tokens => 0, last => time };
    $way->{next} = 1000 + int(rand(4000)) if $seed;
    my ($every, $hold) = split /,/, ($ENV{ZMPEER_STALL} // '');
    @$way{qw(stallEvery stallHold stallCount stallUntil)} = ($every, $hold, 0, 0) if $every && $hold;
    return $way;
}

sub garble {
    my ($way, $chunk) = @_;
    return $chunk unless $way->{seed};
    my $at = $way->{next};
    while ($at < length $chunk) {
        substr($chunk, $at, 1) = chr(ord(substr($chunk, $at, 1)) ^ (1 << int(rand(8))));
        ++$garbled;
        $at += 1000 + int(rand(4000));
    }
    $way->{next} = $at - length $chunk;
    return $chunk;
}

sub allowance {
    my ($way) = @_;
    my $now = time;
    if ($way->{stallEvery}) {
        return 0 if $now < $way->{stallUntil};
        my $left = $way->{stallEvery} - $way->{stallCount};
        if ($left <= 0) {
            $way->{stallCount} = 0;
            $way->{stallUntil} = $now + $way->{stallHold};
            return 0;
        }
        my $allowed = $way->{rate} ? rate_allowance($way, $now) : length $way->{buffer};
        $allowed = $left if $allowed > $left;
        $way->{stallCount} += $allowed;
        return $allowed;
    }
    return length $way->{buffer} unless $way->{rate};
    return rate_allowance($way, $now);
}

sub rate_allowance {
    my ($way, $now) = @_;
    my $most = $way->{rate} / 100;
    $way->{tokens} += $way->{rate} * ($now - $way->{last});
    $way->{tokens} = $most if $way->{tokens} > $most;
    $way->{last} = $now;
    my $allowed = int($way->{tokens});
    $allowed = length $way->{buffer} if $allowed > length $way->{buffer};
    $way->{tokens} -= $allowed;
    return $allowed;
}

# Relays both ways until the lrzsz programs have ended; answers the first one's exit code.
sub relay {
    my ($ways, @pids) = @_;
    my $start = time;
    my %status;
    my %open = map { $_->{from} => 1 } @$ways;
    while (keys %status < @pids) {
        # A direction takes no more while it holds a line's worth: the writer waits, as on a
        # serial line.
        my $select = IO::Select->new(map { $_->{from} } grep { $open{$_->{from}} && length $_->{buffer} < 1024 } @$ways);
        my @ready = $select->count ? $select->can_read(0.002) : ();
        select(undef, undef, undef, 0.002) unless $select->count;
        for my $fh (@ready) {
            my ($way) = grep { $_->{from} == $fh } @$ways;
            my $read = sysread($fh, my $chunk, 65536);
            if (!$read) {
                $open{$fh} = 0;
                next;
            }
            $way->{buffer} .= garble($way, $chunk);
        }
        for my $way (@$ways) {
            my $allowed = allowance($way);
            write_all($way->{to}, substr($way->{buffer}, 0, $allowed, '')) if $allowed > 0;
        }
        for my $pid (@pids) {
            next if exists $status{$pid};
            $status{$pid} = $? >> 8 if waitpid($pid, WNOHANG) == $pid;
        }
    }
    # What the programs wrote last (their ZFIN, "OO") still goes out.
    for my $way (@$ways) {
        for (;;) {
            last unless IO::Select->new($way->{from})->can_read(0.05);
            my $read = sysread($way->{from}, my $chunk, 65536);
            last unless $read;
            $way->{buffer} .= $chunk;
        }
        write_all($way->{to}, $way->{buffer});
    }
    return ($status{$pids[0]}, time - $start);
}

my $runs = 0;
while (defined(my $line = read_command())) {
    my ($command, @arguments) = split ' ', $line;
    last if $command eq 'bye';
    my ($code, $seconds) = (125, 0);
    $garbled = 0;
    my $used = 0;
    if ($command eq 'rz') {
        my ($folder, $seed, $rate) = @arguments;
        $seed += $ENV{ZMPEER_SEED_OFFSET} + $runs if $seed && defined $ENV{ZMPEER_SEED_OFFSET};
        $used = $seed;
        srand($seed) if $seed;
        my ($pid, $fh) = start($folder, 'rz', '-b', '-q');
        ($code, $seconds) = relay([direction(\*STDIN, $fh, $seed, $rate), direction($fh, \*STDOUT, 0, $rate)], $pid);
        close $fh;
    } elsif ($command eq 'sz') {
        my ($file, $seed, $rate) = @arguments;
        $seed += $ENV{ZMPEER_SEED_OFFSET} + $runs if $seed && defined $ENV{ZMPEER_SEED_OFFSET};
        $used = $seed;
        srand($seed) if $seed;
        my ($pid, $fh) = start('/', 'sz', '-b', '-q', $file);
        ($code, $seconds) = relay([direction($fh, \*STDOUT, $seed, $rate), direction(\*STDIN, $fh, 0, $rate)], $pid);
        close $fh;
    } elsif ($command eq 'szrz') {
        my ($file, $folder, $rate) = @arguments;
        my ($sender, $out) = start('/', 'sz', '-b', '-q', $file);
        my ($receiver, $in) = start($folder, 'rz', '-b', '-q');
        ($code, $seconds) = relay([direction($out, $in, 0, $rate), direction($in, $out, 0, $rate)], $sender, $receiver);
        close $out;
        close $in;
    }
    if ($ENV{ZMPEER_LOG} && open my $log, '>>', $ENV{ZMPEER_LOG}) {
        printf $log "%s %s %d %.3f %d\n", $command, $used, $code, $seconds, $garbled;
        close $log;
    }
    ++$runs;
    write_all(\*STDOUT, sprintf("ZMPEER done %d %.3f %d\r\n", $code, $seconds, $garbled));
}
exit 0;
