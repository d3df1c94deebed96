#pragma once
// Operations of the load model that live in the files of their subjects under their own names: the model's members
// of the same names call them.
#include "dovo/editor_model/load_model.hpp"

namespace dovo::editor {

// Recompute (picture, force) of the model.
void RecomputeModel(CLoadModel& model, int picture, int force);
// The view terms for the current corner and view kind (no scale fit).
void RefreshModelViewTerms(CLoadModel& model);
// The inner-type check with its line sink (null: the header flags only).
int CheckModelInnerTypes(CLoadModel& model, std::vector<std::string>* lines);
// Column building and layer splitting of a read (layer_ops.cpp).
void BuildModelColumns(CLoadModel& model, BlockList& list);
void SplitModelIntoLayers(CLoadModel& model);
// The three merges of block lists (block_merge.cpp).
void MergeListBlocks(BlockList& list, const CBoxBlock* excluded);
void MergeListStacked(BlockList& list);
void MergeListAlongWidth(BlockList& list);

}  // namespace dovo::editor
