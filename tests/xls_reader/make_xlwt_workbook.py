"""Writes a workbook with xlwt, a BIFF8 writer independent of ours:
make_xlwt_workbook.py OUT.xls"""
import sys

import xlwt

wb = xlwt.Workbook(encoding='utf-8')
ws = wb.add_sheet('记录')
other = wb.add_sheet('Sheet2')
other.write(0, 0, 7)
title = xlwt.easyxf('font: name 黑体, height 320, bold on; align: horiz center, vert center, wrap on; '
                    'borders: left thin, right medium, top thick, bottom hair; '
                    'pattern: pattern solid, fore_colour yellow')
ws.write_merge(0, 0, 0, 3, '水准测量记录', title)
ws.write(1, 0, 1.23456, xlwt.easyxf(num_format_str='0.00000'))
ws.write(1, 1, 42)
ws.write(1, 2, -7.5)
ws.write(1, 3, True)
ws.write(2, 0, xlwt.Formula('SUM(A2:C2)'))
ws.write(2, 1, xlwt.Formula('IF(A2>1,ROUND(B2*2,1),ABS(-$C$2))'))
ws.write(2, 2, xlwt.Formula('A2&"米"'))
ws.write(2, 3, xlwt.Formula('Sheet2!A1*2'))
for r in range(3, 300):
    ws.write(r, 0, '测站%d' % r)
    ws.write(r, 1, r * 0.25)
ws.col(0).width = 5000
ws.row(0).height_mismatch = True
ws.row(0).height = 600
ws.set_portrait(False)
ws.set_paper_size_code(8)
ws.set_print_scaling(80)
ws.set_left_margin(0.5)
ws.set_header_str(b'&CPage &P')
ws.set_print_centered_horz(True)
wb.save(sys.argv[1])
