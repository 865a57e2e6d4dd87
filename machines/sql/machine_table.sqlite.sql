-- The terminal table of the machine registry (SQLite). Created by the
-- library when missing; one row per configured terminal. Machine numbers
-- are unique in the table itself: a table made elsewhere needs
--   Create Unique Index MACHINE_MacNo On MACHINE ( MacNo );
-- before the library saves new terminals into it.
Create Table If Not Exists MACHINE (
  ID Integer Primary Key AutoIncrement Check (ID Between 1 And 32767),
  MacNo SmallInt Not Null Unique Check (MacNo Between -32768 And 32767),
  MacName VarChar(50),
  MacType SmallInt Check (MacType Between -32768 And 32767),
  ComNo TinyInt Check (ComNo Between 0 And 255),
  ComSpeed Integer,
  IOType TinyInt Check (IOType Between 0 And 255),
  Address VarChar(100),
  PC_Path VarChar(255),
  IP VarChar(15),
  PC_Name VarChar(50),
  LastReadTime DateTime,
  Description VarChar(255)
);
