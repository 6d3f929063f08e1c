# Set-up step, sourced by tools/setup: the expression library's parser is generated at build
# time by Debian's bison.
want_packages bison
