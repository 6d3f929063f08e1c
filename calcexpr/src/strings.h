// String ids of the library's string table: the messages of its errors. Plain macros, so the
// resource script and the sources share them.
#pragma once

#define CS_TYPE_MISMATCH 2000
#define CS_MISMATCHED_BRACKETS 2001
#define CS_MISMATCHED_PARENTHESIS 2002
#define CS_UNKNOWN_SYMBOL 2003
#define CS_INVALID_SYNTAX 2004
#define CS_UNKNOWN_FIELD 2005
