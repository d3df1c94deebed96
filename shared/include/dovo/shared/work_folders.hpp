#pragma once
// The current user's working folders, the four pack databases named in the user's settings file, and the check of
// the installation's main folders. The user code and its settings file are those the suite command line set.
// Folders go through the case-insensitive resolver: a folder that exists in another case is the one used, and
// only what a routine appends (the user code, fixed names) is spelled in lower case.
namespace dovo::shared {

// Makes the user's and the shared working folders that are missing (sets UserWorkFolder and the user's
// display-pallet folder first). A folder that cannot be made: SuiteError.
void CreateWorkFolders();
// Repairs the pack sections of the user's settings file (a missing pack folder becomes the default one, a missing
// database is copied from its template in the tutor folder) and fills PackDatabases. A pack folder or database
// that cannot be written: SuiteError.
void ReadPackDatabases();
// A box for each of the program, private, tutor, temporary and images folders that is missing; after the box
// about the program folder the session ends and so does the program (status 1).
void CheckMainFolders();

}  // namespace dovo::shared
