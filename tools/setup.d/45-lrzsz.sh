# Set-up step, sourced by tools/setup: the instrument library's ZMODEM engine is tested end to
# end, and measured, against the independent ZMODEM implementation of lrzsz (sz and rz).
want_packages lrzsz
