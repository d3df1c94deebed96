#pragma once
// The current user's working folders and pack databases, and the check of the installation's main folders. They run
// once a suite command line has named the user, after the installation's folders are known. A folder or database
// that cannot be made goes to the caller as SuiteError (75, or 76 for a path that cannot be reached).
namespace dovo::shared {

// Makes the user's and the shared working folders that are missing (existing folders are found ignoring case);
// sets UserWorkFolder and the user's display-pallet folder.
void CreateWorkFolders();
// Repairs the four pack sections of the user's settings file, copies a missing database from its template in the
// tutor folder, and fills PackDatabases.
void ReadPackDatabases();
// Tells about each main folder that is missing; a missing program folder ends the session and the program (status
// 1) after its message.
void CheckMainFolders();

}  // namespace dovo::shared
