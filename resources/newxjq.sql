-- Schema of the local database NewXJQ.dat. The program never creates it: the build lays the file
-- down in the program folder from this script.
CREATE TABLE LabTable (
  id     INTEGER PRIMARY KEY AUTOINCREMENT,
  src    TEXT,
  tar_ci TEXT,
  Tar_ex TEXT
);
