import QtQuick
import Vorna.Controls

Item {
    width: 600; height: 700
    VideoCard { objectName: "plain"; width: 171; video: ({ vod_name: "名字", vod_remarks: "更新至10集", vod_time: "2024" }) }
    VideoCard { objectName: "timeOnly"; y: 260; width: 171; uiType: 2; video: ({ vod_name: "名字", vod_remarks: "", vod_time: "2024" }) }
    VideoCard { objectName: "noBadge"; x: 200; width: 171; video: ({ vod_name: "名字" }) }
    VideoCard { objectName: "history"; x: 400; width: 171; cellType: VideoCell.history; video: ({ vod_name: "名字", vod_remarks: "HD" }) }
    VideoCard { objectName: "favorite"; x: 400; y: 260; width: 171; cellType: VideoCell.favorite; video: ({ vod_name: "一个非常非常非常非常非常非常非常非常长的名字", vod_remarks: "HD" }) }
}
