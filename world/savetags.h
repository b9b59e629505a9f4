#pragma once
// The three-letter tags that mark newer sections of the saved game and the records file ("V4e",
// "V14", "DMH", "V_3"): a counted string of four bytes, the letters and a zero. Older files
// lack them, so a reader looks for one and steps back when it is not there.
class CFileBase;

bool WriteTag(CFileBase& file, const char* letters);
// True when the next bytes are that tag (the file is then past it). Otherwise false with the
// file where it was: a count other than 4, other letters, or too few bytes left for a tag.
bool ReadOptionalTag(CFileBase& file, const char* letters);
