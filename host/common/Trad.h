#pragma once
// Trad: the host's translation of a form's texts, called once from the form's creation handler.
//
// The translations live in "TRADUCAO.TXT" in the host executable's directory, UTF-8, one per
// line:
//     TFormClass.Component.Property=Text        a component owned by the form
//     TFormClass.Property=Text                  the form itself
// Property is "Caption" (forms, labels, buttons and anything else with a caption) or, for a
// message table (TMessages), "Messages.<key>", which replaces the text of that key's line.
// Blank lines and lines beginning with '#' or ';' are comments. The text runs to the end of the
// line as it is (blanks kept); "\n" in it stands for a line break.
//
// Class, component and property names are matched without regard to case. Lines for other form
// classes are skipped in silence. A line for this form that is malformed, names a component the
// form does not own or a property that component lacks, or is not valid UTF-8 / not
// representable in code page 1252, is skipped and reported on stderr with the file, the line
// number and the reason ("Trad: /path/TRADUCAO.TXT:12: ..."): a bad translation must never keep
// a form from opening. A line that has no '=' cannot be told apart and is reported always.
// No file: nothing happens. The file is read at every call (a host may change it while running).
class TForm;

void Trad(TForm* form);
