#pragma once

struct EntryPoints;

// Puts the MySQL panel on the main window's pages mysqlPage and sqlResultsPage,
// keeps the paged-results and HTML-export windows the program makes at
// start, and registers the SQL statement builder's button.
void InstallDatabase(EntryPoints& entryPoints);
