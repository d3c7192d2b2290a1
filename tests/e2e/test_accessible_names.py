"""What a screen reader says for each control: every control that takes the focus has a name,
each field is named by the label beside it, and the text area by what it holds."""

import unittest

import pyatspi

from harness import ProgramTestCase, descendants, describe, extents, has_state
from texts import (
    CLOSING_LINE, HINT_ADDRESS, HINT_BANDWIDTH, HINT_COMMAND, HINT_CONNECTIONS, HINT_FOLDER,
    START_BUTTON,
)


FIELDS = [  # tooltip (the field's description, which stays), name, the label's caption
    (HINT_COMMAND, "Befehl", "Befehl:"),
    (HINT_FOLDER, "Downloadpfad", "Downloadpfad:"),
    (HINT_ADDRESS, "Download-url", "Download-url:"),
    (HINT_CONNECTIONS, "Anzahl Verbindungen", "Anzahl Verbindungen:"),
    (HINT_BANDWIDTH, "Bandbreite", "Bandbreite:"),
]


def targets(node, relation_type):
    """The accessibles that node has this relation to."""
    found = []
    for relation in node.getRelationSet():
        if relation.getRelationType() == relation_type:
            found.extend(relation.getTarget(i) for i in range(relation.getNTargets()))
    return found


def same(a, b):
    """One control seen twice: the same role, name and place."""
    return (a.getRole(), a.name, extents(a)) == (b.getRole(), b.name, extents(b))


class AccessibleNamesTest(ProgramTestCase):
    def test_every_control_that_takes_the_focus_has_a_name(self):
        program = self.start()
        focusable = [
            node for node in descendants(program.window)
            if has_state(node, pyatspi.STATE_FOCUSABLE) and has_state(node, pyatspi.STATE_SHOWING)
        ]
        # 5 fields, 4 buttons, 2 check boxes and the text area.
        self.assertGreaterEqual(len(focusable), 12, describe(focusable))
        nameless = [node for node in focusable if not node.name.strip()]
        self.assertEqual(nameless, [], "without a name: " + describe(nameless))

    def test_each_field_is_named_by_its_label_both_ways(self):
        program = self.start()
        for tooltip, name, caption in FIELDS:
            with self.subTest(field=name):
                field = program.field(tooltip)
                self.assertEqual(field.name, name)
                self.assertEqual(field.description, tooltip, "the hint stays the description")
                label = program.control(pyatspi.ROLE_LABEL, caption)
                labelled_by = targets(field, pyatspi.RELATION_LABELLED_BY)
                self.assertEqual(len(labelled_by), 1, describe(labelled_by))
                self.assertTrue(same(labelled_by[0], label), describe(labelled_by))
                label_for = targets(label, pyatspi.RELATION_LABEL_FOR)
                self.assertEqual(len(label_for), 1, describe(label_for))
                self.assertTrue(same(label_for[0], field), describe(label_for))
        unit = program.control(pyatspi.ROLE_LABEL, "Bytes / Sekunde")
        self.assertEqual(targets(unit, pyatspi.RELATION_LABEL_FOR), [], "names no field")

    def test_text_area_is_named_after_what_it_holds(self):
        program = self.start()
        area = program.text_area()
        self.assertEqual(area.name, "Anleitung")
        program.replace_text(program.field(HINT_COMMAND), "echo fertig")
        program.click(program.button(START_BUTTON))
        program.wait_text(area, lambda text: CLOSING_LINE in text, "the run's closing line")
        area.clear_cache()
        self.assertEqual(area.name, "Ausgabe des Befehls")


if __name__ == "__main__":
    unittest.main()
