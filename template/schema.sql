-- The pattern library's tables as every library has them. The template
-- library morvell.mvt is this script run on an empty database followed by
-- TDM::UpgradeSchema, which adds group_def.sc_mode, pos_mode, feed_no,
-- picture.bkImage and the look-up indexes.
-- Ids are never reused (AUTOINCREMENT); names compare without case.
-- Small columns come before the face blobs, so listing names never reads
-- the faces.

CREATE TABLE picture (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    class_id INTEGER NOT NULL DEFAULT -1,
    name TEXT COLLATE NOCASE,
    width INTEGER,
    height INTEGER,
    Deleted INTEGER NOT NULL DEFAULT 0,
    image BLOB
);

CREATE TABLE class (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    parent_id INTEGER NOT NULL DEFAULT -1,
    name TEXT COLLATE NOCASE
);

CREATE TABLE group_def (
    picture_id INTEGER,
    start_line INTEGER,
    end_line INTEGER,
    [group] INTEGER,
    flag INTEGER
);

CREATE TABLE color_def (
    picture_id INTEGER
);

CREATE TABLE feeder_def (
    picture_id INTEGER,
    feeder_no INTEGER,
    group_no INTEGER
);

CREATE TABLE feeder_assign (
    feeder_no INTEGER,
    list_a INTEGER,
    list_b INTEGER,
    list_c INTEGER,
    list_d INTEGER,
    list_e INTEGER,
    list_f INTEGER,
    list_g INTEGER,
    list_h INTEGER
);
