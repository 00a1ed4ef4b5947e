#pragma once

// The database engines the program can work on.
enum class SqlEngine {
    SQLite,    // embedded: demo, tests, a single workstation
    SqlServer, // the hospital information system's Microsoft SQL Server, through FreeTDS and ODBC
    PostgreSql, // a database server these machines can run: the suite's server, and a site's choice
};
