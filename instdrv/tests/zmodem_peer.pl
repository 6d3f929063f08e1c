#!/usr/bin/perl
# The Linux side of the ZMODEM engine's end-to-end runs: socat joins standard input and output
# to the pseudo-terminal that the Wine program opens as a COM port. The program writes one
# command line at a time, "ZMPEER <command> <arguments>" and LF; bytes before it (what the
# last transfer left on the line) are passed over. Each command runs lrzsz through a relay
# between the line and the lrzsz program, and answers "ZMPEER done <exit code> <seconds>
# <bytes garbled> <bytes dropped>" with CR LF once lrzsz has ended:
#   rz <folder> <line>            rz -b in the folder receives what the program sends
#   sz <file> <line>              sz -b sends the file to the program
#   szrz <file> <folder> <line>   sz to rz, both here, through the same relay (no program)
#   status                        the answer of a command whose line was cut (below)
#   bye                           ends the peer
# <line> is the line between the two ends: "clean", or comma-separated settings
#   seed=<n>          the seed of every fault below (each direction and fault its own sequence)
#   rate=<bytes/s>    at most that many bytes a second through each way
#   garble=<p>        each byte has one bit flipped with probability p (errors per byte)
#   drop=<p>          each byte is lost with probability p
#   pause=<n>:<s>     the data direction holds for s seconds after every n bytes it passed
#   rpause=<n>:<s>    the same for the other direction
#   ways=both|data    the garble and drop faults hit both directions (default) or only the
#                     data direction (towards rz, or from sz)
#   cut=<n>           after n bytes of the data direction the line is cut: nothing more
#                     passes either way, lrzsz is ended, and what the program sends is
#                     swallowed; the answer waits for the program's "status"
#   limit=<s>         lrzsz is ended after s seconds (120 by default; exit code 124)
# A fault hits the byte at a position of its direction's stream that the seed alone decides
# (the gaps between faults are drawn from the seed's own generator), so a run replays the
# same faults at the same offsets of each stream. The peer never outlives a stuck run.
# Three settings of the environment help to replay a rare failure by hand or to run the table
# again on other faults: ZMPEER_SEED_OFFSET is added to every seed other than 0 (the same for
# lrzsz's run of a case and the engine's); ZMPEER_LINE holds line settings that follow
# (and so override) every command's own, e.g. "rate=11520"; ZMPEER_LOG names a file that gets
# one line per command (command, line, seed, exit code, seconds, bytes garbled, bytes dropped).
use strict;
use warnings;
use POSIX qw(_exit :sys_wait_h);
use Socket;
use IO::Select;
use Time::HiRes qw(time);

$SIG{ALRM} = sub { exit 3 };
$SIG{PIPE} = 'IGNORE';
alarm 3600;
binmode STDIN;
binmode STDOUT;
$| = 1;
# socat joins us to the pseudo-terminal through a socket (answers false when it is a pipe).
line_sized(\*STDOUT);

# What one direction of the relay holds at most.
use constant kLineBytes => 1024;

my $pending = '';
my ($garbled, $dropped) = (0, 0);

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

# The line settings of a command.
sub parse_line {
    my ($text) = @_;
    my %line = (seed => 0, rate => 0, garble => 0, drop => 0, ways => 'both', cut => 0, limit => 120);
    return \%line unless defined $text;
    for my $setting (split /,/, $text) {
        next if $setting eq 'clean';
        my ($key, $value) = split /=/, $setting, 2;
        die "line setting without value: $setting" unless defined $value;
        if ($key eq 'pause' || $key eq 'rpause') {
            my ($every, $seconds) = split /:/, $value;
            $line{$key} = [$every, $seconds];
        } else {
            $line{$key} = $value;
        }
    }
    return \%line;
}

# A small generator of its own per direction and fault (xorshift, 32 bits), so that the faults
# of one direction never depend on how the other's bytes came in.
sub generator {
    my ($seed) = @_;
    my $state = ($seed * 2654435761 + 0x9E3779B9) & 0xFFFFFFFF;
    $state ||= 1;
    return sub {
        $state ^= ($state << 13) & 0xFFFFFFFF;
        $state ^= $state >> 17;
        $state ^= ($state << 5) & 0xFFFFFFFF;
        return $state / 4294967296.0;
    };
}

# The bytes until the next fault of probability p: geometric, at least 1.
sub gap {
    my ($random, $p) = @_;
    my $u = 1 - $random->();
    my $gap = int(log($u) / log(1 - $p)) + 1;
    return $gap < 1 ? 1 : $gap;
}

# One direction of the relay: bytes waiting, the allowance of a throttled line (a bucket of at
# most 10 ms of bytes), its faults and its pauses.
sub direction {
    my ($from, $to, $line, $data, $index) = @_;
    my $way = {from => $from, to => $to, buffer => '', rate => $line->{rate}, tokens => 0, last => time,
               passed => 0, data => $data};
    my $faulty = $line->{seed} && ($data || $line->{ways} eq 'both');
    for my $fault (qw(garble drop)) {
        next unless $faulty && $line->{$fault} > 0;
        my $random = generator($line->{seed} * 4 + $index * 2 + ($fault eq 'drop' ? 1 : 0));
        $way->{$fault} = {p => $line->{$fault}, random => $random, next => gap($random, $line->{$fault})};
    }
    my $pause = $line->{$data ? 'pause' : 'rpause'};
    @$way{qw(stallEvery stallHold stallCount stallUntil)} = (@$pause, 0, 0) if $pause;
    return $way;
}

# The faults of the bytes a direction reads, at the offsets of its stream.
sub spoil {
    my ($way, $chunk) = @_;
    if (my $g = $way->{garble}) {
        while ($g->{next} <= length $chunk) {
            my $at = $g->{next} - 1;
            substr($chunk, $at, 1) = chr(ord(substr($chunk, $at, 1)) ^ (1 << int($g->{random}->() * 8)));
            ++$garbled;
            $g->{next} += gap($g->{random}, $g->{p});
        }
        $g->{next} -= length $chunk;
    }
    if (my $d = $way->{drop}) {
        my $kept = '';
        my $from = 0;
        while ($d->{next} <= length $chunk) {
            my $at = $d->{next} - 1;
            if ($at >= $from) {
                $kept .= substr($chunk, $from, $at - $from);
                $from = $at + 1;
                ++$dropped;
            }
            $d->{next} += gap($d->{random}, $d->{p});
        }
        $kept .= substr($chunk, $from);
        $d->{next} -= length $chunk;
        $chunk = $kept;
    }
    return $chunk;
}

sub allowance {
    my ($way) = @_;
    my $now = time;
    my $allowed = $way->{rate} ? rate_allowance($way, $now) : length $way->{buffer};
    if ($way->{stallEvery}) {
        return 0 if $now < $way->{stallUntil};
        my $left = $way->{stallEvery} - $way->{stallCount};
        if ($left <= 0) {
            $way->{stallCount} = 0;
            $way->{stallUntil} = $now + $way->{stallHold};
            return 0;
        }
        $allowed = $left if $allowed > $left;
        $way->{stallCount} += $allowed;
    }
    return $allowed;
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

# Relays both ways until the lrzsz programs have ended; answers the exit code of the first that
# failed (0 when none did), the seconds and whether the line was cut.
sub relay {
    my ($ways, $line, @pids) = @_;
    my $cut = $line->{cut};
    my $start = time;
    my %status;
    my %open = map { $_->{from} => 1 } @$ways;
    while (keys %status < @pids) {
        if (time - $start > $line->{limit}) {
            kill 'KILL', @pids;
            waitpid($_, 0) for @pids;
            return (124, time - $start, 0);
        }
        # A direction holds at most a line's worth: the writer waits, as on a serial line.
        my $select = IO::Select->new(map { $_->{from} } grep { $open{$_->{from}} && length $_->{buffer} < kLineBytes } @$ways);
        my @ready = $select->count ? $select->can_read(0.002) : ();
        select(undef, undef, undef, 0.002) unless $select->count;
        for my $fh (@ready) {
            my ($way) = grep { $_->{from} == $fh } @$ways;
            my $read = sysread($fh, my $chunk, kLineBytes - length $way->{buffer});
            if (!$read) {
                $open{$fh} = 0;
                next;
            }
            $way->{buffer} .= spoil($way, $chunk);
        }
        for my $way (@$ways) {
            my $allowed = allowance($way);
            if ($cut && $way->{data} && $way->{passed} + $allowed >= $cut) {
                write_all($way->{to}, substr($way->{buffer}, 0, $cut - $way->{passed}));
                kill 'KILL', @pids;
                waitpid($_, 0) for @pids;
                return (137, time - $start, 1);
            }
            $way->{passed} += $allowed;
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
    # The first program that failed gives the code; 0 when all ended well.
    my ($failed) = grep { $_ } map { $status{$_} } @pids;
    return ($failed // 0, time - $start, 0);
}

my $owed;
while (defined(my $command_line = read_command())) {
    my ($command, @arguments) = split ' ', $command_line;
    last if $command eq 'bye';
    if ($command eq 'status') {
        write_all(\*STDOUT, $owed // "ZMPEER done 125 0 0 0\r\n");
        $owed = undef;
        next;
    }
    my ($code, $seconds, $cut) = (125, 0, 0);
    ($garbled, $dropped) = (0, 0);
    my $text = $arguments[-1];
    $text .= ",$ENV{ZMPEER_LINE}" if $ENV{ZMPEER_LINE};
    my $line = parse_line($text);
    $line->{seed} += $ENV{ZMPEER_SEED_OFFSET} if $line->{seed} && $ENV{ZMPEER_SEED_OFFSET};
    if ($command eq 'rz') {
        my ($folder) = @arguments;
        my ($pid, $fh) = start($folder, 'rz', '-b', '-q');
        ($code, $seconds, $cut) =
            relay([direction(\*STDIN, $fh, $line, 1, 0), direction($fh, \*STDOUT, $line, 0, 1)], $line, $pid);
        close $fh;
    } elsif ($command eq 'sz') {
        my ($file) = @arguments;
        my ($pid, $fh) = start('/', 'sz', '-b', '-q', $file);
        ($code, $seconds, $cut) =
            relay([direction($fh, \*STDOUT, $line, 1, 0), direction(\*STDIN, $fh, $line, 0, 1)], $line, $pid);
        close $fh;
    } elsif ($command eq 'szrz') {
        my ($file, $folder) = @arguments;
        my ($sender, $out) = start('/', 'sz', '-b', '-q', $file);
        my ($receiver, $in) = start($folder, 'rz', '-b', '-q');
        ($code, $seconds, $cut) =
            relay([direction($out, $in, $line, 1, 0), direction($in, $out, $line, 0, 1)], $line, $sender, $receiver);
        close $out;
        close $in;
    }
    if ($ENV{ZMPEER_LOG} && open my $log, '>>', $ENV{ZMPEER_LOG}) {
        printf $log "%s %s seed=%d %d %.3f %d %d\n", $command, $text // '', $line->{seed}, $code, $seconds, $garbled,
            $dropped;
        close $log;
    }
    my $answer = sprintf("ZMPEER done %d %.3f %d %d\r\n", $code, $seconds, $garbled, $dropped);
    if ($cut) {
        # A cut line says nothing more: the program asks with "status" once it has given up.
        $owed = $answer;
    } else {
        write_all(\*STDOUT, $answer);
    }
}
exit 0;
