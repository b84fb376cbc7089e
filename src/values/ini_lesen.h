#pragma once
// Per-user settings: the INI file "RDN-Settings.ini" in the user's profile
// folder, read the way the platform's private-profile reader reads it.
#include <string>

namespace zelsap {

// The value of `key` in `section` of the INI file at `path`: section and key
// names compare without regard to case, blanks around names and values are
// dropped, as are quotes around a whole value; the first matching section
// and key count. A missing file, section or key gives "". The value is
// read into a buffer of 32 characters, so at most 31 characters come back.
std::string IniLesen(const std::string& path, const std::string& section, const std::string& key);

// The INI path from the profile folder: USERPROFILE, else HOME, followed by
// "RDN-Settings.ini"; empty when neither is set (then there are no settings).
std::string iniDateiPath(const char* userProfile, const char* home);
// As above, from the environment.
std::string iniDateiPath();

} // namespace zelsap
