-- The delivered schema database: every table the program reads or writes.
-- Every stored value of the settings and schema tables is text; Null means
-- a column that was never written. Names compare without regard to case.
--
-- Table version 1. Databases made before versions were recorded hold these
-- same tables at version 0: each statement leaves what exists as it is.
-- Later changes are new numbered scripts, listed after this one in
-- src/core/SchemaMigrationList.cpp.in; this one never changes again.

-- Settings rows, one per settingname.
CREATE TABLE IF NOT EXISTS ApplicationSetting (
  settingname TEXT COLLATE NOCASE,
  settingvalue TEXT COLLATE NOCASE,
  settingvalue2 TEXT COLLATE NOCASE
);

-- The schema tables, filled by the extraction.
CREATE TABLE IF NOT EXISTS schema_details (
  schemaname TEXT COLLATE NOCASE,
  schemarelease TEXT COLLATE NOCASE,
  schemaversion TEXT COLLATE NOCASE,
  schemadate TEXT COLLATE NOCASE
);

CREATE TABLE IF NOT EXISTS Parents (
  schemaname TEXT COLLATE NOCASE,
  Recordname TEXT COLLATE NOCASE
);

CREATE TABLE IF NOT EXISTS Record_Details (
  schemaname TEXT COLLATE NOCASE,
  Recordname TEXT COLLATE NOCASE,
  Recmode TEXT COLLATE NOCASE,
  recordtype TEXT COLLATE NOCASE,
  dn TEXT COLLATE NOCASE,
  areaname TEXT COLLATE NOCASE,
  tableid TEXT COLLATE NOCASE,
  reckey TEXT COLLATE NOCASE,
  recdup TEXT COLLATE NOCASE,
  rectype TEXT COLLATE NOCASE,
  reclen TEXT COLLATE NOCASE,
  color TEXT COLLATE NOCASE,
  Information TEXT COLLATE NOCASE,
  next_step TEXT COLLATE NOCASE,
  Index1 TEXT COLLATE NOCASE,
  Index2 TEXT COLLATE NOCASE,
  Index3 TEXT COLLATE NOCASE,
  Index4 TEXT COLLATE NOCASE,
  Index5 TEXT COLLATE NOCASE,
  Index6 TEXT COLLATE NOCASE,
  Index7 TEXT COLLATE NOCASE,
  Index8 TEXT COLLATE NOCASE,
  Hyperlink TEXT COLLATE NOCASE,
  Hyperlinkname TEXT COLLATE NOCASE,
  comments TEXT COLLATE NOCASE,
  duration TEXT COLLATE NOCASE
);

CREATE TABLE IF NOT EXISTS Record_layout (
  schemaname TEXT COLLATE NOCASE,
  Recordname TEXT COLLATE NOCASE,
  Fieldlevel TEXT COLLATE NOCASE,
  fieldname TEXT COLLATE NOCASE,
  fieldusage TEXT COLLATE NOCASE,
  fieldpicture TEXT COLLATE NOCASE,
  fieldstart TEXT COLLATE NOCASE,
  fieldend TEXT COLLATE NOCASE
);

CREATE TABLE IF NOT EXISTS Connection_Details (
  schemaname TEXT COLLATE NOCASE,
  Recordname TEXT COLLATE NOCASE,
  next_step TEXT COLLATE NOCASE,
  connection TEXT COLLATE NOCASE,
  "set" TEXT COLLATE NOCASE
);

CREATE TABLE IF NOT EXISTS Index_Details (
  schemaname TEXT COLLATE NOCASE,
  Recordname TEXT COLLATE NOCASE,
  next_step TEXT COLLATE NOCASE,
  sortcalckey TEXT COLLATE NOCASE,
  Information TEXT COLLATE NOCASE,
  sortkey1 TEXT COLLATE NOCASE,
  sortorder1 TEXT COLLATE NOCASE,
  sortkey2 TEXT COLLATE NOCASE,
  sortorder2 TEXT COLLATE NOCASE,
  sortkey3 TEXT COLLATE NOCASE,
  sortorder3 TEXT COLLATE NOCASE,
  sortkey4 TEXT COLLATE NOCASE,
  sortorder4 TEXT COLLATE NOCASE,
  sortkey5 TEXT COLLATE NOCASE,
  sortorder5 TEXT COLLATE NOCASE,
  sortkey6 TEXT COLLATE NOCASE,
  sortorder6 TEXT COLLATE NOCASE,
  sortkey7 TEXT COLLATE NOCASE,
  sortorder7 TEXT COLLATE NOCASE,
  sortkey8 TEXT COLLATE NOCASE,
  sortorder8 TEXT COLLATE NOCASE,
  sortkey9 TEXT COLLATE NOCASE,
  sortorder9 TEXT COLLATE NOCASE,
  sortkey10 TEXT COLLATE NOCASE,
  sortorder10 TEXT COLLATE NOCASE,
  sortkey11 TEXT COLLATE NOCASE,
  sortorder11 TEXT COLLATE NOCASE,
  sortkey12 TEXT COLLATE NOCASE,
  sortorder12 TEXT COLLATE NOCASE,
  sortkey13 TEXT COLLATE NOCASE,
  sortorder13 TEXT COLLATE NOCASE,
  sortkey14 TEXT COLLATE NOCASE,
  sortorder14 TEXT COLLATE NOCASE,
  sortkey15 TEXT COLLATE NOCASE,
  sortorder15 TEXT COLLATE NOCASE,
  sortkey16 TEXT COLLATE NOCASE,
  sortorder16 TEXT COLLATE NOCASE,
  sortoption TEXT COLLATE NOCASE
);

-- Stored SQL statements with the data source to run them on.
CREATE TABLE IF NOT EXISTS tableprocedures (
  tableprocname TEXT COLLATE NOCASE,
  dsn TEXT COLLATE NOCASE,
  username TEXT COLLATE NOCASE,
  password TEXT COLLATE NOCASE,
  tableprocsql TEXT COLLATE NOCASE
);

-- Planned unattended runs, one row per run. nextschedule holds the full
-- "YYYY-MM-DD HH:MM:SS" text, so text order is time order.
CREATE TABLE IF NOT EXISTS schedules (
  SCHEDULEID INTEGER PRIMARY KEY AUTOINCREMENT,
  name TEXT COLLATE NOCASE,
  address TEXT COLLATE NOCASE,
  tel TEXT COLLATE NOCASE,
  fax TEXT COLLATE NOCASE,
  email TEXT COLLATE NOCASE,
  nextschedule TEXT,
  idmsreport TEXT COLLATE NOCASE,
  visiofile TEXT COLLATE NOCASE,
  processed INTEGER NOT NULL DEFAULT 0
);

-- Lookups by schema and name; none of these rejects a row.
CREATE INDEX IF NOT EXISTS ix_ApplicationSetting_name ON ApplicationSetting (settingname);
CREATE INDEX IF NOT EXISTS ix_Parents_schema ON Parents (schemaname, Recordname);
CREATE INDEX IF NOT EXISTS ix_Record_Details_schema ON Record_Details (schemaname, Recordname);
CREATE INDEX IF NOT EXISTS ix_Record_Details_name ON Record_Details (Recordname);
CREATE INDEX IF NOT EXISTS ix_Record_layout_schema ON Record_layout (schemaname, Recordname);
CREATE INDEX IF NOT EXISTS ix_Connection_Details_owner ON Connection_Details (schemaname, Recordname, next_step);
CREATE INDEX IF NOT EXISTS ix_Connection_Details_member ON Connection_Details (schemaname, next_step);
CREATE INDEX IF NOT EXISTS ix_Index_Details_set ON Index_Details (schemaname, Recordname, next_step);
CREATE INDEX IF NOT EXISTS ix_Index_Details_member ON Index_Details (schemaname, next_step);
CREATE INDEX IF NOT EXISTS ix_tableprocedures_name ON tableprocedures (tableprocname);
CREATE INDEX IF NOT EXISTS ix_schedules_due ON schedules (processed, nextschedule);
