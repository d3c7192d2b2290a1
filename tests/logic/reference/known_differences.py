"""Cases whose final text in the text area differs today from a terminal's.

Each name is a case of the table (cases.py) or a recorded tool (test_tool_output.py). The tests
expect these to differ, and fail once one of them matches: then it comes out of this set. An
empty set means the text area shows every case as the terminal does.
"""

KNOWN_DIFFERENCES = {
    # Moves within the line are dropped: what follows lands at the line's end.
    "cub_default_one",
    "cub_past_start",
    "cub_redraws_number",
    "cub_then_el",
    "cuf_over_text",
    "cuf_past_end",
    "cha_over_text",
    "cha_past_end",
    "hpa_over_text",
    "el_2_cha_0",
    "el_2_cha_1",
    "el_2_cha_default",
    "decsc_decrc",
    "wide_then_cub",
    # Erasing, deleting and inserting characters are dropped.
    "ech_default_one",
    "ech_two",
    "dch_default_one",
    "dch_two",
    "ich_then_text",
    "ich_two",
    # EL spelt with a leading zero erases nothing.
    "el_0_leading_zero",
    # Erased cells stay as blanks, and the area's bound on blank runs makes rows of them.
    "el_2_wide_line_cr_shorter",
    "long_blank_run_at_end",
    # A tab over text overwrites a character instead of moving over it.
    "ht_over_text",
    "ht_over_text_past_end",
    # Escape sequences with intermediates, and control strings, show as text.
    "tput_sgr0",
    "designate_g1_line_drawing",
    "select_utf8",
    "seven_bit_controls",
    "dcs_string",
    "dcs_long",
    "dcs_over_many_reads",
    "apc_string",
    "pm_string",
    "sos_string",
    # ESC followed by CR or LF swallows the control.
    "esc_cr",
    "esc_lf",
    # CAN and SUB do not cancel a sequence or a string.
    "can_cancels_csi",
    "sub_cancels_csi",
    "osc_cancelled_by_can",
    # C1 controls in UTF-8 show.
    "c1_csi",
    "c1_dcs_st",
    "c1_nel",
    "c1_osc",
    # A zero byte shows as U+FFFD; a terminal ignores it.
    "nul",
    # A narrow character over half of a wide one replaces all of it.
    "wide_then_cr_narrow",
    # Recorded tools. axel's alternate display: each bar it erases before a message stays as
    # thousands of blanks, which the area's bound on blank runs makes into rows of blanks.
    "axel_alternate",
}
