#!/usr/bin/env python3
# Writes separatorcharacters.rc: the labels of the special characters that the separator dialog
# offers, strings 1000 + code for the codes 0 to 32 and 127 to 255. A label is "<", a blank,
# the name (or the character's glyph) padded with blanks to seven characters, and ">". The
# glyphs are written as Windows-1252 bytes in octal escapes.
NAMES = ["NULL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS", "TAB", "LF", "VT", "NP", "CR",
         "SO", "\u00a4  SI", "DLE", "DC1", "DC2", "DC3", "\u00b6  DC4", "\u00a7  NAK", "SYN", "ETB", "CAN",
         "EM", "EOF", "ESC", "FS", "GS", "RS", "US", "SPACE"]

GLYPHS = {}
for code in (127, 152, 255):
    GLYPHS[code] = " "
for code in (179, 180, 181, 182, 185, 186, 198, 199, 204, 221):
    GLYPHS[code] = "\u00a6"
for code in [183, 184, 187, 188, 189, 190, 191, 192, 195, 197, 200, 201, 206] + list(range(211, 219)):
    GLYPHS[code] = "+"
for code in [193, 194, 196, 202, 203, 205] + list(range(207, 211)):
    GLYPHS[code] = "-"
for code in ([169, 176, 177, 178, 219, 220, 222, 223, 224, 226, 228, 229] + list(range(231, 241)) +
             [242, 243, 244, 245, 247, 251, 254]):
    GLYPHS[code] = "_"
OTHERS = ("128 \u00c7 129 \u00fc 130 \u00e9 131 \u00e2 132 \u00e4 133 \u00e0 134 \u00e5 135 \u00e7 "
          "136 \u00ea 137 \u00eb 138 \u00e8 139 \u00ef 140 \u00ee 141 \u00ec 142 \u00c4 143 \u00c5 "
          "144 \u00c9 145 \u00e6 146 \u00c6 147 \u00f4 148 \u00f6 149 \u00f2 150 \u00fb 151 \u00f9 "
          "153 \u00d6 154 \u00dc 155 \u00a2 156 \u00a3 157 \u00a5 158 P 159 \u0192 160 \u00e1 "
          "161 \u00ed 162 \u00f3 163 \u00fa 164 \u00f1 165 \u00d1 166 \u00aa 167 \u00ba 168 \u00bf "
          "170 \u00ac 171 \u00bd 172 \u00bc 173 \u00a1 174 \u00ab 175 \u00bb 225 \u00df 227 \u00b6 "
          "230 \u00b5 241 \u00b1 246 \u00f7 248 \u00b0 249 \u2022 250 \u00b7 252 n 253 \u00b2").split()
for code, glyph in zip(OTHERS[0::2], OTHERS[1::2]):
    GLYPHS[int(code)] = glyph
assert sorted(GLYPHS) == list(range(127, 256)), "every high code has a glyph"


def rc_text(text):
    out = ""
    for byte in text.encode("cp1252"):
        out += chr(byte) if 32 <= byte < 127 and chr(byte) not in '"\\' else "\\%03o" % byte
    return out


def label(name):
    return "< " + name.ljust(7) + ">"


lines = ["// The special characters' labels (written by make-separator-characters.py).", "STRINGTABLE", "BEGIN"]
for code, name in enumerate(NAMES):
    lines.append('    %d, "%s"' % (1000 + code, rc_text(label(name))))
for code in range(127, 256):
    lines.append('    %d, "%s"' % (1000 + code, rc_text(label(GLYPHS[code]))))
lines.append("END")
with open("separatorcharacters.rc", "w") as f:
    f.write("\n".join(lines) + "\n")
