#pragma once
// Table instances are made on first load and released at exit, in the reverse order of
// their first creation. The shut-down list calls ReleaseDataTables; the first
// registration also places it on the C run time's exit list, so tables never outlive
// the program even when nothing calls it.

using DataTableReleaseFunction = void (*)();

// Adds a table class's release function (once; repeated registrations are ignored).
void RegisterDataTableRelease(DataTableReleaseFunction release);

// Releases every registered table, newest first, and empties the list.
void ReleaseDataTables();
