#pragma once
// The operations behind the default load steps (load_steps.cpp): the model calls them through the installed
// LoadSteps, so a test can record the order of the steps.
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
