#pragma once
// The UI library's streamable classes, enumerations and image converters, registered in the class
// registry once (with the classes library's own before them). The library does it when it is
// loaded; a library whose classes derive from the UI's calls it before registering its own: the
// order in which libraries' static initialisers run is the loader's (or, when they are linked
// into one object, the linker's), not theirs.
void RegisterVclClasses();
