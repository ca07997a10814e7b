#pragma once
// What a dataset is doing: closed, browsing, editing its current record or inserting a new one.
enum TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert };
