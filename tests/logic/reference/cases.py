"""Byte sequences that programs write to a terminal, each with a name; see the tests that
hold them beside a terminal emulator.

Left out: what acts on the screen rather than on the line being written (moves up and down,
erasing the display, ESC # 8, which fills the screen with E), since the text area keeps a line
that has ended as it ended."""

CASES = {
    # Carriage return: back to the line's start, what follows overwrites.
    "cr_overwrites": b"Fortschritt 10%\rFertig\n",
    "cr_shorter_keeps_rest": b"abcdef\rxy\n",
    "cr_redraws_without_end": b"10%\r20%\r30%",
    "cr_lf_ends_lines": b"eins\r\nzwei\r\n",
    "cr_then_combining_mark": "abc\rX\u0301\n".encode(),
    # Backspace.
    "bs_overwrites": b"abc\bX\n",
    "bs_at_start_stays": b"\bab\n",
    "bs_three_back": b"abcd\b\b\bX\n",
    "bs_then_bold_over": b"a\bab\bb\n",
    # Horizontal tab.
    "ht_after_text": b"a\tb\n",
    "ht_at_line_end": b"ab\t\n",
    "ht_twice": b"\t\tx\n",
    "ht_from_stop": b"12345678\tx\n",
    "ht_over_text": b"abcdefghijkl\rab\tX\n",
    "ht_over_text_past_end": b"abcd\r\tX\n",
    # Erase in line.
    "el_0_default": b"abcdef\rab\x1b[K\n",
    "el_0_explicit": b"abcdef\rab\x1b[0K\n",
    "el_0_leading_zero": b"abcdef\rab\x1b[00K\n",
    "el_1": b"abcdef\rab\x1b[1K\n",
    "el_1_then_text": b"abcdef\rabc\x1b[1Kx\n",
    "el_2": b"abcdef\x1b[2K\n",
    "el_2_then_text": b"abcdef\x1b[2Kxy\n",
    "el_2_cr_shorter": b"Fortschritt 100%\x1b[2K\rFertig\n",
    # A wide line erased, then a short one: axel's alternate display before its messages.
    "el_2_wide_line_cr_shorter": b"[ 50%] [" + b"." * 5000 + b"]\x1b[2K\rConnection 0 finished\n"
                                 b"[100%] [" + b"." * 3000 + b"]\n",
    # Erase the line, then column 1: how common libraries redraw a line.
    "el_2_cha_1": b"Lade 10%\x1b[2K\x1b[1GLade 20%\x1b[2K\x1b[1GFertig\n",
    "el_2_cha_default": b"Lade 10%\x1b[2K\x1b[GLade 20%\x1b[2K\x1b[GFertig\n",
    "el_2_cha_0": b"Lade 10%\x1b[2K\x1b[0GLade 20%\x1b[2K\x1b[0GFertig\n",
    # Cursor back and forward.
    "cub_redraws_number": b"Fortschritt 10%\x1b[3D20%\x1b[3D30%\n",
    "cub_then_el": b"Fortschritt 10%\x1b[3D\x1b[K\n",
    "cub_default_one": b"abc\x1b[Dx\n",
    "cub_past_start": b"ab\x1b[10Dx\n",
    "cuf_past_end": b"ab\x1b[3Cx\n",
    "cuf_over_text": b"abcdef\r\x1b[2CX\n",
    # Column absolute (CHA, HPA).
    "cha_over_text": b"abcdef\x1b[3GX\n",
    "cha_past_end": b"ab\x1b[6GX\n",
    "hpa_over_text": b"abcdef\x1b[3`X\n",
    # Erase, delete, insert characters.
    "ech_two": b"abcdef\r\x1b[2X\n",
    "ech_default_one": b"abcdef\x1b[4G\x1b[X\n",
    "dch_two": b"abcdef\r\x1b[2P\n",
    "dch_default_one": b"abcdef\x1b[3G\x1b[P\n",
    "ich_two": b"abcdef\r\x1b[2@\n",
    "ich_then_text": b"abcdef\rX\x1b[@Y\n",
    # Save and restore the cursor on the line.
    "decsc_decrc": b"abc\x1b7def\x1b8X\n",
    # Colours and other renditions show nothing.
    "sgr_basic": b"\x1b[1;31mrot\x1b[0m normal\x1b[m\n",
    "sgr_256_and_rgb": b"\x1b[38;5;196mx\x1b[38;2;1;2;3my\x1b[39m\n",
    "sgr_colon_rgb": b"\x1b[38:2::1:2:3mz\x1b[m\n",
    "sgr_private_marker": b"\x1b[>4;2mtext\n",
    # Character sets and other two- and three-byte escapes.
    "tput_sgr0": b"rot\x1b(B\x1b[m normal\n",
    "designate_g1_line_drawing": b"\x1b)0abc\n",
    "select_utf8": b"a\x1b%Gb\n",
    "seven_bit_controls": b"a\x1b Fb\n",
    "keypad_modes": b"a\x1b=b\x1b>c\n",
    # Control strings: their contents never show.
    "dcs_string": b"a\x1bP1;2|hidden\x1b\\b\n",
    "apc_string": b"a\x1b_hidden\x1b\\b\n",
    "pm_string": b"a\x1b^hidden\x1b\\b\n",
    "sos_string": b"a\x1bXhidden\x1b\\b\n",
    "dcs_long": b"a\x1bP" + b"q" * 5000 + b"\x1b\\b\n",
    "dcs_over_many_reads": b"a\x1bP" + b"q" * 100_000 + b"\x1b\\b\n",
    # Operating system commands: window titles, links.
    "osc_title_bel": b"a\x1b]0;Titel\x07b\n",
    "osc_title_st": b"a\x1b]2;Titel\x1b\\b\n",
    "osc_hyperlink": b"\x1b]8;;http://127.0.0.1/\x1b\\Link\x1b]8;;\x1b\\\n",
    "osc_long": b"a\x1b]0;" + b"t" * 5000 + b"\x07b\n",
    "osc_over_many_reads": b"a\x1b]0;" + b"t" * 100_000 + b"\x07b\n",
    "osc_cancelled_by_can": b"a\x1b]0;Titel\x18b\n",
    "osc_without_end": b"a\x1b]0;Titel\nb\nc\n",
    # ESC followed by a control: the control acts.
    "esc_lf": b"x\x1b\ny\n",
    "esc_cr": b"abc\x1b\rX\n",
    "csi_with_lf_inside": b"ab\x1b[\n2Kc\n",
    # Output that ends inside a sequence.
    "esc_at_end": b"abc\x1b",
    "csi_at_end": b"abc\rX\x1b[3",
    # CAN and SUB cancel a sequence.
    "can_cancels_csi": b"abcdef\r\x1b[\x18Kx\n",
    "sub_cancels_csi": b"abcdef\r\x1b[1\x1aKx\n",
    "can_cancels_escape": b"ab\x1b\x18cd\n",
    # Controls that do nothing on a line.
    "bel_del": b"a\x07b\x7fc\n",
    "nul": b"a\x00b\n",
    "csi_long_parameters": b"a\x1b[" + b"1;" * 3000 + b"mb\n",
    "csi_unknown_final": b"a\x1b[5~b\x1b[?25lc\x1b[?25hd\n",
    # C1 controls as UTF-8 (U+0080 to U+009F): dropped, what follows shows.
    "c1_csi": "a\u009b31mb\n".encode(),
    "c1_nel": "a\u0085b\n".encode(),
    "c1_dcs_st": "a\u0090hidden\u009cb\n".encode(),
    "c1_osc": "a\u009d0;Titel\u0007b\n".encode(),
    # The line and paragraph separators: a terminal draws neither.
    "separators": "a\u2028b\u2029c\n".encode(),
    # Lines longer than the text area's bounds, which a terminal shows whole.
    "long_line": b"x" * 3000 + b"\n",
    "long_line_redrawn": b"." * 3000 + b"\r" + b"#" * 10 + b"\n",
    "long_blank_run_inside": b"abc" + b" " * 100 + b"def\n",
    "long_blank_run_at_end": b"abc" + b" " * 100 + b"\nnext\n",
    # UTF-8 text.
    "combining_marks": "e\u0301a\u0308o\u0302\n".encode(),
    "wide_characters": "中文字 x\n".encode(),
    "wide_then_cr_narrow": "中文\rab\n".encode(),
    "wide_then_cub": "中文\x1b[2DX\n".encode(),
    "umlauts_overwritten": "Größe 10%\rGröße 20%\n".encode(),
    "ascii_over_umlauts": "Größe 10%\rGrosse\n".encode(),
    "umlauts_over_ascii": "Groesse 10%\rGröße 20%\n".encode(),
}
